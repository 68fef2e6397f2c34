// The library's one non-visual container: the shared connection Database1
// (alias "Data_Base") and the language dispatcher of every screen.
#pragma once

#include <QLocale>
#include <QObject>
#include <QSettings>
#include <QString>
#include <memory>

#include "session/Database.h"

class QTranslator;

// Switches the language of every screen at once: 1 Portuguese (the source
// texts), 2 Spanish, 3 English. Screens retranslate on LanguageChange.
class TsiLangDispatcher : public QObject {
    Q_OBJECT
public:
    explicit TsiLangDispatcher(QObject* parent = nullptr);
    ~TsiLangDispatcher() override;
    int ActiveLanguage() const { return active_; }
    void SetActiveLanguage(int language);
    static QString LanguageName(int language);  // "Portuguese", "Spanish", "English"
    // How numbers and dates read in a language: pt_BR, es_ES or en_US.
    static QLocale LanguageLocale(int language);

signals:
    void languageChanged(int language);

private:
    void removeTranslators();
    void installTranslators(int language);
    int active_ = 1;
    bool installed_ = false;  // the translators of active_ are in place
    std::unique_ptr<QTranslator> ours_, qtBase_;
};

// What remains of the grid localizer: the host's ini file, when present.
struct TcxLocalizer {
    QString FileName;
    int Language = -1;
    bool Active = false;
    std::unique_ptr<QSettings> Texts;
};

class TDataModule_Library : public QObject {
    Q_OBJECT
public:
    explicit TDataModule_Library(QObject* parent = nullptr);
    ~TDataModule_Library() override;

    doca::TDatabase Database1{doca::kDataBase};
    TsiLangDispatcher siLangDispatcher_Main;
    TcxLocalizer cxLocalizer;

    void DataModuleCreate();
    // Also runs on a worker's own connection: it reads only its arguments.
    void Database1AfterConnect(doca::pq::Connection& conn, const QStringList& params);
    void SetEmpresa(double empresa);
};

extern TDataModule_Library* DataModule_Library;
