/*
 * Switches the language of the running program and sets up the shared database connection. A
 * language change goes through SetActiveLanguage, which brings the number into 1 to 3, withdraws
 * the old translators, installs the new ones and only then signals the screens. The data module
 * hooks its session setup to Database1 before registering it, so the hook is in place by the time
 * others can find the connection by its alias. SetEmpresa later repeats the hook's company call on
 * the open connection.
 */
#include "session/U_Datamodule_Library.h"

#include "core/Formatters.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "core/DataFiles.h"

TDataModule_Library* DataModule_Library = nullptr;

// ------------------------------------------------------- TsiLangDispatcher

TsiLangDispatcher::TsiLangDispatcher(QObject* parent) : QObject(parent) {
    // Matches the initial active_ of 1 without a call to SetActiveLanguage; only language 3 turns
    // this on.
    doca::SetDecimalPointShown(false);
}

TsiLangDispatcher::~TsiLangDispatcher() {
    removeTranslators();
}

QLocale TsiLangDispatcher::LanguageLocale(int language) {
    switch (language) {
        case 2:
            return QLocale(QLocale::Spanish, QLocale::Spain);
        case 3:
            return QLocale(QLocale::English, QLocale::UnitedStates);
        default:
            return QLocale(QLocale::Portuguese, QLocale::Brazil);
    }
}

QString TsiLangDispatcher::LanguageName(int language) {
    switch (language) {
        case 2:
            return QStringLiteral("Spanish");
        case 3:
            return QStringLiteral("English");
        default:
            return QStringLiteral("Portuguese");
    }
}

void TsiLangDispatcher::removeTranslators() {
    // installTranslator takes no ownership: the application keeps a bare pointer, so the
    // translator is withdrawn before reset() frees it.
    if (ours_) QCoreApplication::removeTranslator(ours_.get());
    if (qtBase_) QCoreApplication::removeTranslator(qtBase_.get());
    ours_.reset();
    qtBase_.reset();
}

void TsiLangDispatcher::SetActiveLanguage(int language) {
    // Done before the comparison below, so 7 counts as 1 and changes nothing when Portuguese is
    // already installed.
    if (language < 1 || language > 3) language = 1;
    // active_ starts at 1 with nothing installed, so the number alone is not enough: the first
    // call for language 1 must still load Qt's catalogue. A call made before the application
    // object exists leaves installed_ false, and repeating it later does the installation.
    if (language == active_ && installed_) return;
    removeTranslators();
    active_ = language;
    doca::SetDecimalPointShown(language == 3);
    installed_ = QCoreApplication::instance() != nullptr;
    if (installed_) installTranslators(language);
    // Sent last, so that a screen retranslating in its slot already finds the new translators,
    // active_ and decimal setting.
    emit languageChanged(active_);
}

void TsiLangDispatcher::installTranslators(int language) {
    // Ours: Portuguese is the source text, so language 1 needs none.
    if (language != 1) {
        const QString code = language == 2 ? QStringLiteral("es") : QStringLiteral("en");
        auto t = std::make_unique<QTranslator>();
        if (t->load(QStringLiteral(":/i18n/doca_%1.qm").arg(code))) {
            QCoreApplication::installTranslator(t.get());
            // Moving the unique_ptr leaves the translator at the same address, so the pointer just
            // installed stays valid. If loading fails, ours_ stays null and the Portuguese source
            // texts show.
            ours_ = std::move(t);
        } else {
            qCWarning(lcDocaData, "doca_%s.qm is missing from the library", qPrintable(code));
        }
    }
    // Qt's own texts (dialog buttons, key names, validator messages) are
    // English at the source, so Portuguese needs its catalogue as well.
    if (language != 3) {
        const QLocale locale(language == 2 ? QStringLiteral("es") : QStringLiteral("pt_BR"));
        auto qt = std::make_unique<QTranslator>();
        const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), dir)) {
            qCInfo(lcDocaData, "Qt's texts: %s", qPrintable(qt->filePath()));
            QCoreApplication::installTranslator(qt.get());
            qtBase_ = std::move(qt);
        } else {
            // Debian ships them in qt6-translations-l10n.
            qCWarning(lcDocaData, "Qt's texts for %s not found in %s", qPrintable(locale.name()),
                      qPrintable(dir));
        }
    }
}

// ----------------------------------------------------- TDataModule_Library

TDataModule_Library::TDataModule_Library(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("DataModule_Library"));
    Database1.AfterConnect = [this](doca::pq::Connection& c, const QStringList& params) {
        Database1AfterConnect(c, params);
    };
    doca::RegisterDatabase(&Database1);
    DataModuleCreate();
}

TDataModule_Library::~TDataModule_Library() {
    // Runs while Database1 is still alive: members are destroyed only after this body.
    doca::UnregisterDatabase(&Database1);
}

void TDataModule_Library::DataModuleCreate() {
    const QString dir =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    cxLocalizer.FileName = QDir(dir).filePath(QStringLiteral("traducaodevexpress.ini"));
    // Without the file only FileName is set; Active stays false and Texts null.
    if (!QFileInfo::exists(cxLocalizer.FileName)) return;
    cxLocalizer.Texts = std::make_unique<QSettings>(cxLocalizer.FileName, QSettings::IniFormat);
    cxLocalizer.Language = 1;  // the file's second language, whatever the user's
    cxLocalizer.Active = true;
}

void TDataModule_Library::Database1AfterConnect(doca::pq::Connection& conn,
                                                const QStringList& params) {
    // Roles here have no passwords: membership of tavro_user is the check.
    conn.exec(R"SQL(
        SET ROLE tavro_user
    )SQL");
    conn.exec(R"SQL(
        CALL tavro.set_nls_parameters()
    )SQL");
    bool ok = false;
    // " 12 " gives 12; a missing, empty or non-numeric entry leaves ok false, and company 1 is set
    // below.
    const int empresa =
        doca::ParamValue(params, QStringLiteral("DEFAULT COMPANY")).trimmed().toInt(&ok);
    conn.exec(R"SQL(
        CALL tavro.pkg_tavro__set_empresa(:empresa)
    )SQL",
              {{"empresa", ok ? empresa : 1}});
}

void TDataModule_Library::SetEmpresa(double empresa) {
    Database1.Connection().exec(R"SQL(
        CALL tavro.pkg_tavro__set_empresa(:empresa)
    )SQL",
                                {{"empresa", empresa}});
    Database1.CaptureSession();  // a reconnect keeps the new company
}
