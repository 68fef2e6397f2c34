/*
 * Runs a modal form that inserts, alters or shows one record of a TQuery, and deletes records
 * without opening the form. The entry methods store the query in MainTable, which the other
 * methods work on, prepare its state and call exec. Saving and deleting apply the cached updates
 * and run OnCommit in one transaction, and only then drop the cache with CommitUpdates. An
 * alteration without update permission locks the controls in FormActivate, and desfazBloqueio
 * gives their saved states back. On closing, FormClose decides whether to ask about unsaved data.
 */
#include "framework/C_DetailGrid5.h"

#include <QApplication>
#include <QStyle>

#include "core/EventGuard.h"
#include "framework/DBControls.h"

namespace doca {

namespace {
// A null table counts as not editing, so callers may ask before MainTable is set.
bool editing(const TQuery* t) {
    return t && (t->State() == DataSetState::Edit || t->State() == DataSetState::Insert);
}

// The exit handler of a data-aware control, or nothing for other widgets.
ExitHandler* exitHandlerOf(QWidget* w) {
    // The pointer leads into the control itself, so ExecutaOnExit can take the handler out and put
    // it back.
    if (auto* e = qobject_cast<TDBEdit*>(w)) return &e->OnExit;
    if (auto* d = qobject_cast<TDBDateEdit*>(w)) return &d->OnExit;
    if (auto* c = qobject_cast<TDBLookupComboBox*>(w)) return &c->OnExit;
    if (auto* k = qobject_cast<TDBCheckBox*>(w)) return &k->OnExit;
    return nullptr;
}

void updateRecordOf(QWidget* w) {
    if (auto* e = qobject_cast<TDBEdit*>(w)) e->UpdateRecord();
    if (auto* d = qobject_cast<TDBDateEdit*>(w)) d->UpdateRecord();
    if (auto* c = qobject_cast<TDBLookupComboBox*>(w)) c->UpdateRecord();
    if (auto* k = qobject_cast<TDBCheckBox*>(w)) k->UpdateRecord();
}

// Unnamed objects and Qt's own helper children are left out of the lock in FormActivate. A button
// or action therefore needs an object name to be locked.
bool internal(const QObject* o) {
    return o->objectName().isEmpty() || o->objectName().startsWith(QLatin1String("qt_")) ||
           o->objectName().startsWith(QLatin1String("_q_"));
}
}  // namespace

TF_DetailGrid5::TF_DetailGrid5(QWidget* parent) : TF_Form5(parent) {
    setObjectName(QStringLiteral("F_DetailGrid5"));
    B_Novo = AddSpeedButton("B_Novo", {}, {}, Glyph(QStyle::SP_FileIcon));
    B_Grava = AddSpeedButton("B_Grava", {}, {}, Glyph(QStyle::SP_DialogSaveButton));
    B_Sair = AddSpeedButton("B_Sair", {}, {}, Glyph(QStyle::SP_DialogCloseButton));

    PopupMenu1 = AddPopupMenu("PopupMenu1");
    Novo1 = AddMenuItem(PopupMenu1, "Novo1", {}, QKeySequence(Qt::Key_Insert), B_Novo);
    Grava1 = AddMenuItem(PopupMenu1, "Grava1", {}, QKeySequence(Qt::CTRL | Qt::Key_S), B_Grava);
    N1 = AddSeparator(PopupMenu1, "N1");
    Sair1 = AddMenuItem(PopupMenu1, "Sair1", {}, QKeySequence(Qt::Key_Escape), B_Sair);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(mapToGlobal(p)); });

    // The item menu's shortcuts act only inside the grid it is given to.
    PopupMenu2 = AddPopupMenu("PopupMenu2");
    Adiciona1 = AddMenuItem(PopupMenu2, "Adiciona1", {});
    Modifica1 = AddMenuItem(PopupMenu2, "Modifica1", {});
    Exclui1 = AddMenuItem(PopupMenu2, "Exclui1", {});
    Adiciona1->setShortcut(QKeySequence(Qt::Key_Insert));
    Modifica1->setShortcut(QKeySequence(Qt::Key_Return));
    Exclui1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    for (QAction* a : {Adiciona1, Modifica1, Exclui1})
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);

    connect(B_Novo, &QToolButton::clicked, this, guard([this] { B_NovoClick(); }));
    connect(B_Grava, &QToolButton::clicked, this, guard([this] { B_GravaClick(); }));
    connect(B_Sair, &QToolButton::clicked, this, guard([this] { B_SairClick(); }));

    // Empty handlers let Grava and ExcluiRegistro call OnCommit without testing whether one was
    // assigned.
    OnCommit = [](bool) {};
    OnCancel = [] {};
    RetranslateUi();
}

// The constructor creates the buttons and menu items with empty texts and calls this last, when
// they all exist. Keeping the texts here lets them be set again without rebuilding the form.
void TF_DetailGrid5::RetranslateUi() {
    B_Novo->setText(tr("&Novo"));
    B_Novo->setToolTip(tr("Gravar e inserir um registro"));
    B_Grava->setText(tr("&Grava"));
    B_Grava->setToolTip(tr("Gravar e fechar a tela"));
    B_Sair->setText(tr("&Sair"));
    B_Sair->setToolTip(tr("Fechar a janela"));
    Novo1->setText(tr("&Novo"));
    Grava1->setText(tr("&Grava"));
    Sair1->setText(tr("&Sair"));
    Adiciona1->setText(tr("&Adiciona"));
    Modifica1->setText(tr("&Modifica"));
    Exclui1->setText(tr("&Exclui"));
}

// Adding the actions to the grid is what makes their shortcuts work there; the popup menu alone
// would not bind them to it.
void TF_DetailGrid5::LigaMenuItens(QWidget* grid) {
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this,
            [this, grid](const QPoint& p) { PopupMenu2->popup(grid->mapToGlobal(p)); });
    grid->addActions({Adiciona1, Modifica1, Exclui1});
}

void TF_DetailGrid5::lePermissoes() {
    const TPermissoes p = LePermissoes();
    NO_Insert = p.NO_Insert;
    NO_Update = p.NO_Update;
    NO_Delete = p.NO_Delete;
}

// Gives back what a locked alteration took away.
void TF_DetailGrid5::desfazBloqueio() {
    // Entry 0 holds only the OnShow handler; the controls start at entry 1.
    if (SavedObjectsCount > 0 && !SavedObjects.empty() && SavedObjects[0].OnShow)
        OnShow = SavedObjects[0].OnShow;
    for (int i = 1; i < SavedObjectsCount && i < int(SavedObjects.size()); ++i) {
        const TSavedObject& s = SavedObjects[size_t(i)];
        if (!s.SavedObject) continue;
        // The casts rely on SavedClass, which FormActivate writes together with the type check. A
        // new kind of control needs a branch in both methods.
        if (s.SavedClass == QLatin1String("TSpeedButton"))
            static_cast<QWidget*>(s.SavedObject.data())->setEnabled(s.Enabled);
        else if (s.SavedClass == QLatin1String("TMenuItem"))
            static_cast<QAction*>(s.SavedObject.data())->setEnabled(s.Enabled);
        else if (s.SavedClass == QLatin1String("TDBGrid"))
            static_cast<TDBGrid*>(s.SavedObject.data())->setReadOnly(s.ReadOnly);
    }
    SavedObjects.clear();
    SavedObjectsCount = 0;
    SaveObjectsNow = SaveObjectsIns = SaveObjectsUpd = SaveObjectsDel = false;
}

void TF_DetailGrid5::cancelaPendente() {
    if (editing(MainTable)) MainTable->Cancel();
}

// The form may still be locked from an earlier alteration, so the lock is undone before the record
// is appended. After exec returns, an insert still open is cancelled, so the table does not stay
// in insert state.
void TF_DetailGrid5::NovoRegistro(TQuery& MTable) {
    MainTable = &MTable;
    lePermissoes();
    desfazBloqueio();
    Novo();
    exec();
    cancelaPendente();
}

void TF_DetailGrid5::AlteraRegistro(TQuery& MTable) {
    MainTable = &MTable;
    lePermissoes();
    // An earlier lock moved OnShow into entry 0 and left it empty; it is put back before the form
    // is shown again.
    if (!OnShow && !SavedObjects.empty()) OnShow = SavedObjects[0].OnShow;
    // Without update permission this asks FormActivate to lock the form. The insert and delete
    // flags matter only then, to decide which item actions stay usable.
    SaveObjectsNow = SaveObjectsUpd = NO_Update;
    SaveObjectsIns = NO_Insert;
    SaveObjectsDel = NO_Delete;
    Altera();
    exec();
    cancelaPendente();
}

void TF_DetailGrid5::ConsultaRegistro(TQuery& MTable) {
    MainTable = &MTable;
    // The states found here are put back after exec instead of simply enabling everything, since a
    // lock may already have disabled some of them.
    const bool grava = B_Grava->isEnabled(), novo = B_Novo->isEnabled(),
               grava1 = Grava1->isEnabled(), novo1 = Novo1->isEnabled();
    B_Grava->setEnabled(false);
    B_Novo->setEnabled(false);
    Grava1->setEnabled(false);
    Novo1->setEnabled(false);
    exec();
    B_Grava->setEnabled(grava);
    B_Novo->setEnabled(novo);
    Grava1->setEnabled(grava1);
    Novo1->setEnabled(novo1);
}

void TF_DetailGrid5::FormShow() {
    if (FirstTabField && FirstTabField->isEnabled() && FirstTabField->isVisible())
        FirstTabField->setFocus();
}

// Locks the form once per request: SaveObjectsNow is cleared at the end, so later activations of
// the same window do nothing.
void TF_DetailGrid5::FormActivate() {
    if (!SaveObjectsNow) return;
    // A second lock over a first one would save the locked states as the
    // ones to give back; undo the first one so the true states are kept.
    if (SavedObjectsCount > 0) {
        // desfazBloqueio also clears the four request flags, so they are carried over it in
        // copies.
        const bool now = SaveObjectsNow, ins = SaveObjectsIns, upd = SaveObjectsUpd,
                   del = SaveObjectsDel;
        desfazBloqueio();
        SaveObjectsNow = now;
        SaveObjectsIns = ins;
        SaveObjectsUpd = upd;
        SaveObjectsDel = del;
    }
    SavedObjects.clear();
    TSavedObject entry0;
    entry0.OnShow = OnShow;
    SavedObjects.push_back(entry0);
    // The handler is held in entry 0 and does not run while the form is locked.
    OnShow = nullptr;
    SavedObjectsCount = 1;
    for (QObject* o : findChildren<QObject*>()) {
        TSavedObject s;
        s.SavedObject = o;
        // B_Sair, and Sair1 below, stay enabled so that a locked form can still be left. Each
        // state is saved before it is changed.
        if (auto* b = qobject_cast<QToolButton*>(o); b && b != B_Sair && !internal(b)) {
            s.SavedClass = QStringLiteral("TSpeedButton");
            s.Enabled = b->isEnabled();
            b->setEnabled(false);
        } else if (auto* a = qobject_cast<QAction*>(o);
                   a && a != Sair1 && !internal(a) && !a->isSeparator()) {
            s.SavedClass = QStringLiteral("TMenuItem");
            s.Enabled = a->isEnabled();
            a->setEnabled(false);
        } else if (auto* g = qobject_cast<TDBGrid*>(o)) {
            s.SavedClass = QStringLiteral("TDBGrid");
            s.ReadOnly = g->ReadOnly();
            g->setReadOnly(true);
        } else {
            continue;
        }
        SavedObjects.push_back(s);
        ++SavedObjectsCount;
    }
    // Must follow the loop, which disables the item actions too. With only NO_Update set,
    // Adiciona1 and Exclui1 come back and Modifica1 stays disabled.
    Adiciona1->setEnabled(!SaveObjectsIns);
    Modifica1->setEnabled(!SaveObjectsUpd);
    Exclui1->setEnabled(!SaveObjectsDel);
    SaveObjectsNow = SaveObjectsIns = SaveObjectsUpd = SaveObjectsDel = false;
}

void TF_DetailGrid5::Novo() {
    MainTable->Append();
}

void TF_DetailGrid5::Altera() {
    // Edit is started only from browse state with a row present; a table already in edit or insert
    // is left as it is.
    if (MainTable->State() == DataSetState::Browse && !MainTable->IsEmpty()) MainTable->Edit();
}

void TF_DetailGrid5::Cancela() {
    MainTable->CancelUpdates();
}

void TF_DetailGrid5::Grava() {
    try {
        // A save ends whatever is pending on the shared connection.
        pq::inTransaction(
            MainTable->Connection(),
            [this] {
                // The open edit must be posted first, or ApplyUpdates would not include it.
                // OnCommit gets false for a save and true for a delete, and runs inside the
                // transaction, so an error in it also fails the save.
                if (editing(MainTable)) MainTable->Post();
                MainTable->ApplyUpdates();
                OnCommit(false);
            },
            pq::Transaction::Ends::AnyOpen);
    } catch (const RecordChangedError& e) {
        RegistroAlteradoPorOutro(e);
    } catch (...) {
        Altera();  // the record is editable again
        throw;
    }
    // Only after the transaction has succeeded may the cached changes be forgotten; earlier, a
    // failed save would leave nothing to retry.
    MainTable->CommitUpdates();
}

// Another terminal changed or deleted the record: nothing of this edit is
// written; the rows are read again and the screen closes, so that nobody
// goes on editing a record that no longer is what it shows.
void TF_DetailGrid5::RegistroAlteradoPorOutro(const RecordChangedError& e) {
    if (editing(MainTable)) MainTable->Cancel();
    MainTable->CancelUpdates();
    guarded([this] { MainTable->Refresh(); });
    Dialogs::messageDlg(e.message(), MsgDlgType::Warning, MsgDlgButtons::Ok);
    // The close is queued, so it runs after the current event has been left. The visibility test
    // matters for ExcluiRegistro, which can get here without the form open.
    if (isVisible()) QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    abortEvent();
}

// When Pergunta is false no question is shown and the caller's Retorno decides: anything but Yes
// leaves the record alone.
void TF_DetailGrid5::ExcluiRegistro(TQuery& MTable, bool Pergunta, ModalResult Retorno) {
    if (Pergunta)
        Retorno = Dialogs::messageDlg(tr("Deseja excluir registro?"), MsgDlgType::Confirmation,
                                      MsgDlgButtons::YesNo);
    if (Retorno != ModalResult::Yes) return;
    MainTable = &MTable;
    try {
        pq::inTransaction(
            MainTable->Connection(),
            [this] {
                MainTable->Delete();
                MainTable->ApplyUpdates();
                OnCommit(true);
            },
            pq::Transaction::Ends::AnyOpen);
    } catch (const RecordChangedError& e) {
        RegistroAlteradoPorOutro(e);
    } catch (...) {
        // Discards the cached delete, so the record is not left pending for removal by a later
        // save.
        Cancela();
        throw;
    }
    MainTable->CommitUpdates();
}

// A shortcut or a button that takes no focus leaves the cursor in the field, whose exit handler
// has then not run. This forces the exit, so the last typed value is in the record before it is
// saved or compared.
void TF_DetailGrid5::ExecutaOnExit() {
    QWidget* w = QApplication::focusWidget();
    if (!w || w->window() != this) w = focusWidget();
    if (!w) return;
    ExitHandler* handler = exitHandlerOf(w);
    // Other widgets have no handler to call, so losing and regaining the focus is enough to
    // trigger their own focus handling.
    if (!handler) {
        w->clearFocus();
        w->setFocus();
        return;
    }
    // The handler is taken out so that clearFocus does not fire it; it is called once below, after
    // the text has reached the field.
    ExitHandler detached = std::move(*handler);
    *handler = nullptr;
    // The destructor also runs when the handler throws, so the control gets its handler and the
    // focus back in that case too.
    struct Restore {
        QWidget* w;
        ExitHandler* h;
        ExitHandler& d;
        ~Restore() {
            *h = std::move(d);
            if (w->isEnabled() && w->isVisible()) w->setFocus();
        }
    } restore{w, handler, detached};
    w->clearFocus();
    updateRecordOf(w);  // the typed text reaches its field
    if (detached) detached(w);
}

bool TF_DetailGrid5::FormClose() {
    if (!MainTable || NO_Update) return true;
    // PQstatus reports the last known state without asking the server. A connection lost since
    // then shows up only as a DbError from the save, which the catch below handles.
    if (PQstatus(MainTable->Connection().raw()) == CONNECTION_BAD) {
        DescartaSemConexao();
        return true;
    }
    try {
        return PerguntaAoFechar();
    } catch (const pq::DbError& e) {
        if (!e.connectionLost()) throw;
        DescartaSemConexao();
        return true;
    }
}

// The connection is gone: nothing can be saved, so the operator may leave,
// told that what was not saved is lost.
void TF_DetailGrid5::DescartaSemConexao() {
    // Worked out before the cancels, which would clear the very changes it looks for.
    const bool pendente = MainTable->UpdatesPending() || RegistroAlterado(MainTable);
    // Errors are ignored because the form must be able to close even if cancelling fails without a
    // connection.
    try {
        if (editing(MainTable)) MainTable->Cancel();
        MainTable->CancelUpdates();
    } catch (...) {
    }
    Dialogs::messageDlg(
        pendente ? tr("A conexão com o banco de dados foi perdida. As alterações não gravadas "
                      "foram descartadas.")
                 : tr("A conexão com o banco de dados foi perdida."),
        MsgDlgType::Warning, MsgDlgButtons::Ok);
}

bool TF_DetailGrid5::PerguntaAoFechar() {
    // Comes before the test for changes, so that text still being typed counts as one.
    if (editing(MainTable)) ExecutaOnExit();
    if (MainTable->CachedUpdates && (MainTable->UpdatesPending() || RegistroAlterado(MainTable))) {
        const ModalResult r =
            Dialogs::messageDlg(tr("Dados alterados. Deseja gravar o registro?"),
                                MsgDlgType::Confirmation, MsgDlgButtons::YesNoCancel);
        // Cancel keeps the form open. If Grava throws after a Yes, the return below is not
        // reached.
        if (r == ModalResult::Cancel) return false;
        if (r == ModalResult::Yes)
            Grava();
        else
            Cancela();
    }
    return true;
}

// The same window goes on with the next record, so the show handler is run by hand. If Grava
// throws, no new record is appended.
void TF_DetailGrid5::B_NovoClick() {
    ExecutaOnExit();
    Grava();
    Novo();
    RunShowHandler();
}

void TF_DetailGrid5::B_GravaClick() {
    ExecutaOnExit();
    Grava();
    close();
}

}  // namespace doca
