#include "plugin/Library.h"

#include <dlfcn.h>

#include <QApplication>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QPrintDialog>
#include <QSerialPort>
#include <QSoundEffect>
#include <QWidget>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/Dialogs.h"
#include "core/EventGuard.h"
#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal2.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/C_PesquisaGlobal5Report.h"
#include "framework/U_Erro.h"
#include "integration/Webhooks_API_RecebimentoProdutos.h"
#include "returns/U_DevolucaoEntradaFisica.h"
#include "returns/U_DevolucaoEntradaFisicaDetalhe.h"
#include "returns/U_DevolucaoEntradaFisicaDetalheProduto.h"
#include "session/U_Datamodule_Library.h"
#include "session/U_TAVRO.h"

namespace doca::plugin {

namespace {

bool initialised = false;
bool synchronised = false;
bool finalised = false;
// List screens shown without a modal loop; the host owns their lifetime
// until the library is unloaded.
// Kept on the heap: it must outlive the library's static destructors,
// which run before the unload hook.
std::vector<QPointer<QWidget>>& modeless() {
    static auto* screens = new std::vector<QPointer<QWidget>>();
    return *screens;
}

// Clears the reference before the instance goes.
template <class T>
void FreeInstance(T*& instance) {
    T* p = instance;
    instance = nullptr;
    delete p;
}

// All or nothing: a constructor that throws must leave no instance behind
// and no global set, so that a later DBSync can try again.
void CreateGlobalInstances() {
    auto pesquisa = std::make_unique<TF_PesquisaGlobal>();
    auto pesquisa2 = std::make_unique<TF_PesquisaGlobal2>();
    auto pesquisa5 = std::make_unique<TF_PesquisaGlobal5>();
    auto pesquisa5Report = std::make_unique<TF_PesquisaGlobal5Report>();
    auto erro = std::make_unique<TF_Erro>();
    auto dataModule = std::make_unique<TDataModule_Library>();
    F_PesquisaGlobal = pesquisa.release();
    F_PesquisaGlobal2 = pesquisa2.release();
    F_PesquisaGlobal5 = pesquisa5.release();
    F_PesquisaGlobal5Report = pesquisa5Report.release();
    F_Erro = erro.release();
    DataModule_Library = dataModule.release();
    // "Inclui Item" on the lot header opens the product receiving screen.
    doca::AbreRecepcaoProduto() = &TF_DevolucaoEntradaFisicaDetalheProduto::Abre;
}

// The Qt modules that come into the host's process with us (the host links
// only Widgets) hook themselves to the application object: Qt Multimedia,
// once a sound has played, is told when the application is destroyed. Were
// they unloaded with us, the host's QApplication would call into unmapped
// code at its end. They stay loaded until the process exits.
void KeepQtModulesLoaded() {
    const void* modules[] = {&QSoundEffect::staticMetaObject, &QSerialPort::staticMetaObject,
                             &QNetworkAccessManager::staticMetaObject,
                             &QPrintDialog::staticMetaObject};
    for (const void* symbol : modules) {
        Dl_info info{};
        if (dladdr(symbol, &info) && info.dli_fname)
            dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

void FreeGlobalInstances() {
    doca::AbreRecepcaoProduto() = nullptr;
    FreeInstance(F_PesquisaGlobal);
    FreeInstance(F_PesquisaGlobal2);
    FreeInstance(F_PesquisaGlobal5);
    FreeInstance(F_PesquisaGlobal5Report);
    FreeInstance(F_Erro);
    FreeInstance(DataModule_Library);
}

}  // namespace

std::function<QDateTime()>& LocalClock() {
    static std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
    return clock;
}

LibraryState State() {
    if (finalised) return LibraryState::Finalised;
    if (!synchronised) return LibraryState::Loaded;
    for (const auto& s : modeless())
        if (s && s->isVisible()) return LibraryState::InUse;
    return F_DevolucaoEntradaFisica ? LibraryState::InUse : LibraryState::Synchronised;
}

void Initialise() {
    if (initialised) return;
    if (!QApplication::instance()) return;  // the host contract: QApplication first; else at DBSync
    KeepQtModulesLoaded();
    CreateGlobalInstances();
    initialised = true;
    finalised = false;
    // Short dates are "dd/mm/yyyy" whatever the machine's locale; our own
    // formatting never asks the locale, so nothing process-wide changes here.
}

int LanguageFromParams(const QString& paramsText) {
    for (const QString& line : paramsText.split(QStringLiteral("\r\n"))) {
        const int eq = line.indexOf('=');
        if (eq < 0 || line.left(eq).compare(QLatin1String("LANGUAGE"), Qt::CaseInsensitive) != 0)
            continue;
        bool ok = false;
        const int lang = line.mid(eq + 1).trimmed().toInt(&ok);
        return ok ? lang : 1;
    }
    return 1;
}

void DBSync(void* handle) {
    Initialise();
    if (!initialised) throw std::runtime_error("DBSync: no QApplication in the host process");
    // Errors that escape an event go to the error screen from now on.
    setExceptionHandler([](const std::exception& e) {
        if (F_Erro)
            F_Erro->Translate(nullptr, e);
        else
            Dialogs::messageDlg(QString::fromUtf8(e.what()), MsgDlgType::Error, MsgDlgButtons::Ok);
    });
    TDatabase& db = DataModule_Library->Database1;
    db.CloseDatasets();
    db.Close();
    auto* conn = static_cast<PGconn*>(handle);
    db.AttachHandle(conn);
    const QString params = CarregaParametrosSessao();  // errors reach the host
    db.AttachHandle(nullptr);
    db.Params = params.isEmpty() ? QStringList() : params.split(QStringLiteral("\r\n"));
    db.AttachHandle(conn);
    DataModule_Library->siLangDispatcher_Main.SetActiveLanguage(LanguageFromParams(params));
    synchronised = true;
}

void Ex_F_DevolucaoEntradaFisica(bool modal) {
    guarded([&] {
        // Owned from the start: when a step below throws, the screen goes
        // with the stack (its destructor clears the global). A screen left
        // behind would outlive the library's code and crash the host's
        // QApplication when it deletes its windows.
        auto screen = std::make_unique<TF_DevolucaoEntradaFisica>();
        F_DevolucaoEntradaFisica = screen.get();
        const QDateTime servidor = DataHoraServidor();
        const QDateTime local = LocalClock()();
        if (modal) {
            if (RelogioServidorDivergente(servidor, local))
                Dialogs::messageDlg(
                    QStringLiteral("Data/hora do servidor é muito diferente do computador local."),
                    MsgDlgType::Warning, MsgDlgButtons::Ok);
            else
                screen->exec();
            return;
        }
        screen->setAttribute(Qt::WA_DeleteOnClose, false);
        screen->show();
        modeless().emplace_back(screen.release());
    });
}

void LibExit() {
    FreeGlobalInstances();
    setExceptionHandler({});
    finalised = true;
    synchronised = false;
    initialised = false;
}

void Unloading() {
    if (initialised && !finalised) {
        std::fputs("Need call dxFinalize before free library!\n", stderr);
        LibExit();
    }
    // Screens whose code is about to be unmapped cannot outlive it.
    for (auto& s : modeless()) delete s.data();
    modeless().clear();
}

}  // namespace doca::plugin
