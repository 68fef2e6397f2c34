/*
 * Runs a list screen over MainTable: it builds the toolbar and popup menu, opens the query on
 * show, and keeps the buttons in step with permissions and with whether there is a record. Sorting
 * and filtering both work by rewriting the query's SQL lines, using two marker comments to find
 * the WHERE and ORDER BY parts, so those texts must stay equal to the ones the filter screen uses.
 * The filter and listing screens are reached through two replaceable function objects, which may
 * be empty. The filter's criteria live in a second, never written query that is copied to the
 * filter screen and back, so they survive between two uses of the filter.
 */
#include "framework/C_EntryGrid5.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStyle>

#include "core/EventGuard.h"

namespace doca {

// The object is a function-local static, so it is built on the first call. The filter screen
// stores its factory here from a static initializer, and this form makes that work whichever
// source file is initialized first.
FiltroGlobal2Factory& FiltroGlobal2() {
    static FiltroGlobal2Factory f;
    return f;
}

Listagem5Preview& Listagem5() {
    static Listagem5Preview f;
    return f;
}

namespace {
// The hourglass while a statement reopens, restored also on error.
struct WaitCursor {
    // Override cursors form a stack in Qt, so each set needs exactly one restore. Pairing them in
    // constructor and destructor keeps the stack balanced when Open throws.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Sorting and filtering recognise their own earlier work by these exact texts. The filter screen
// has its own copies of both constants, and a change to one copy alone would make old clauses pile
// up instead of being replaced.
const QString kWhereMarker = QStringLiteral("/* Clausula WHERE */");
const QString kOrderMarker = QStringLiteral("/* Clausula ORDER BY */");
}  // namespace

TF_EntryGrid5::TF_EntryGrid5(QWidget* parent) : TF_Form5(parent) {
    setObjectName(QStringLiteral("F_EntryGrid5"));
    // The captions stay empty here because RetranslateUi, called at the end of the constructor,
    // fills them in.
    B_Novo = AddSpeedButton("B_Novo", {}, {}, Glyph(QStyle::SP_FileIcon));
    B_Altera = AddSpeedButton("B_Altera", {}, {}, Glyph(QStyle::SP_FileDialogDetailedView));
    B_Exclui = AddSpeedButton("B_Exclui", {}, {}, Glyph(QStyle::SP_TrashIcon));
    B_Localiza = AddSpeedButton("B_Localiza", {}, {}, Glyph(QStyle::SP_FileDialogContentsView));
    B_Pesquisa_Principal =
        AddSpeedButton("B_Pesquisa_Principal", {}, {}, Glyph(QStyle::SP_FileDialogInfoView));
    B_Filtro = AddSpeedButton("B_Filtro", {}, {}, Glyph(QStyle::SP_FileDialogListView));
    B_Print = AddSpeedButton("B_Print", {}, {}, Glyph(QStyle::SP_DialogSaveButton));
    B_Sair = AddSpeedButton("B_Sair", {}, {}, Glyph(QStyle::SP_DialogCloseButton));
    // QToolBar keeps its own action per widget; hiding goes through it.
    for (QAction* a : ToolBar1->actions())
        if (ToolBar1->widgetForAction(a) == B_Pesquisa_Principal) a->setVisible(false);

    PopupMenu1 = AddPopupMenu("PopupMenu1");
    Novo1 = AddMenuItem(PopupMenu1, "Novo1", {}, QKeySequence(Qt::Key_Insert), B_Novo);
    Altera1 =
        AddMenuItem(PopupMenu1, "Altera1", {}, QKeySequence(Qt::ALT | Qt::Key_Return), B_Altera);
    Exclui1 =
        AddMenuItem(PopupMenu1, "Exclui1", {}, QKeySequence(Qt::CTRL | Qt::Key_Delete), B_Exclui);
    N1 = AddSeparator(PopupMenu1, "N1");
    Filtro1 = AddMenuItem(PopupMenu1, "Filtro1", {}, QKeySequence(Qt::CTRL | Qt::Key_F), B_Filtro);
    Imprime1 = AddMenuItem(PopupMenu1, "Imprime1", {}, QKeySequence(Qt::CTRL | Qt::Key_P), B_Print);
    N2 = AddSeparator(PopupMenu1, "N2");
    Sair1 = AddMenuItem(PopupMenu1, "Sair1", {}, QKeySequence(Qt::ALT | Qt::Key_F4), B_Sair);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(mapToGlobal(p)); });

    // The lambdas call the virtual handlers at click time, so a descendant's override runs even
    // though the connection is made in the base constructor.
    connect(B_Novo, &QToolButton::clicked, this, guard([this] { B_NovoClick(); }));
    connect(B_Altera, &QToolButton::clicked, this, guard([this] { B_AlteraClick(); }));
    connect(B_Exclui, &QToolButton::clicked, this, guard([this] { B_ExcluiClick(); }));
    connect(B_Localiza, &QToolButton::clicked, this, guard([this] { B_LocalizaClick(); }));
    connect(B_Pesquisa_Principal, &QToolButton::clicked, this,
            guard([this] { B_Pesquisa_PrincipalClick(); }));
    connect(B_Filtro, &QToolButton::clicked, this, guard([this] { B_FiltroClick(); }));
    connect(B_Print, &QToolButton::clicked, this, guard([this] { B_PrintClick(); }));
    connect(B_Sair, &QToolButton::clicked, this, guard([this] { B_SairClick(); }));

    MainTable.setObjectName("MainTable");
    // Edits stay in the cache until they are applied, and UPD_MainTable carries the statements for
    // that. The three events below go through virtual methods, so a descendant that overrides one
    // must call the base version to keep the buttons current.
    MainTable.CachedUpdates = true;
    MainTable.UpdateObject = &UPD_MainTable;
    MainTable.AfterOpen = [this](TQuery&) { MainTableAfterOpen(); };
    MainTable.AfterPost = [this](TQuery&) { MainTableAfterPost(); };
    MainTable.AfterDelete = [this](TQuery&) { MainTableAfterDelete(); };

    Q_Criterio_Filtro2.setObjectName("Q_Criterio_Filtro2");
    // Gives the criteria the same column layout as the filter screen's own query, which
    // CopiaRegistros relies on because it copies by position.
    PreparaCriterios(Q_Criterio_Filtro2, Upd_Criterio);

    // A virtual call inside a constructor reaches this class's version only. A descendant with
    // texts of its own has to set them from its own constructor.
    RetranslateUi();
}

TF_EntryGrid5::~TF_EntryGrid5() {
    // The descendant is gone by now: closing must not reach its handlers,
    // so every event of MainTable is detached here, whoever installed it.
    for (TQuery::Event* e :
         {&MainTable.BeforeOpen, &MainTable.AfterOpen, &MainTable.BeforeClose,
          &MainTable.AfterClose, &MainTable.BeforeInsert, &MainTable.OnNewRecord,
          &MainTable.AfterInsert, &MainTable.BeforeEdit, &MainTable.AfterEdit,
          &MainTable.BeforePost, &MainTable.AfterPost, &MainTable.BeforeCancel,
          &MainTable.AfterCancel, &MainTable.BeforeDelete, &MainTable.AfterDelete,
          &MainTable.BeforeScroll, &MainTable.AfterScroll})
        *e = nullptr;
    // Field handlers are detached for the same reason as the query's events: they may hold calls
    // into the destroyed descendant.
    for (TField* f : MainTable.Fields()) f->OnChange = nullptr;
    MainTable.Close();
}

void TF_EntryGrid5::RetranslateUi() {
    B_Novo->setText(tr("&Novo"));
    B_Novo->setToolTip(tr("Cria um novo registro"));
    B_Altera->setText(tr("&Altera"));
    B_Altera->setToolTip(tr("Altera o registro corrente"));
    B_Exclui->setText(tr("&Exclui"));
    B_Exclui->setToolTip(tr("Exclui o registro corrente"));
    B_Localiza->setText(tr("&Localiza"));
    B_Localiza->setToolTip(tr("Localiza um registro"));
    B_Pesquisa_Principal->setText(tr("&Pesquisa"));
    B_Filtro->setText(tr("&Filtro"));
    B_Filtro->setToolTip(tr("Filtra os dados"));
    B_Print->setText(tr("&Imprime"));
    B_Print->setToolTip(tr("Imprime relatório de conferência"));
    B_Sair->setText(tr("&Sair"));
    B_Sair->setToolTip(tr("Fechar a janela"));
    Novo1->setText(tr("&Novo"));
    Altera1->setText(tr("&Altera"));
    Exclui1->setText(tr("&Exclui"));
    Filtro1->setText(tr("&Filtro"));
    Imprime1->setText(tr("&Imprime"));
    Sair1->setText(tr("&Sair"));
}

namespace {
// Hides the toolbar's action and not the button itself, since QToolBar manages the visibility of
// its widgets through their actions. A button that is not on the bar is silently ignored.
void setButtonVisible(QToolBar* bar, QToolButton* b, bool on) {
    for (QAction* a : bar->actions())
        if (bar->widgetForAction(a) == b) a->setVisible(on);
}
}  // namespace

void TF_EntryGrid5::FormShow() {
    // The filter and the listing are offered once their units are there.
    setButtonVisible(ToolBar1, B_Filtro, bool(FiltroGlobal2()));
    Filtro1->setVisible(bool(FiltroGlobal2()));
    setButtonVisible(ToolBar1, B_Print, bool(Listagem5()));
    Imprime1->setVisible(bool(Listagem5()));

    Q_Criterio_Filtro2.Open();
    QCoreApplication::processEvents();
    // The permissions must be read before MainTable opens, because its AfterOpen already calls
    // Ativa_Desativa_Botoes, which uses them.
    const TPermissoes p = LePermissoes();
    NO_Insert = p.NO_Insert;
    NO_Update = p.NO_Update;
    NO_Delete = p.NO_Delete;
    if (!MainTable.SQL.isEmpty()) MainTable.Open();
    // Needed when MainTable has no statement: no AfterOpen runs then, and the buttons would keep
    // their initial state.
    Ativa_Desativa_Botoes();
}

bool TF_EntryGrid5::FormClose() {
    Q_Criterio_Filtro2.Close();
    return true;
}

// Derives the button states from the permissions and the presence of a record, then copies them to
// the menu items so that both agree. NO_Update does not disable B_Altera, because the detail
// screen opens a locked alteration for users who may not update.
void TF_EntryGrid5::Ativa_Desativa_Botoes() {
    B_Novo->setEnabled(!NO_Insert);
    const bool hasRecord = MainTable.Active() && !MainTable.IsEmpty();
    // An invisible button keeps its state.
    if (B_Altera->isVisibleTo(ToolBar1)) B_Altera->setEnabled(hasRecord);
    if (B_Exclui->isVisibleTo(ToolBar1)) B_Exclui->setEnabled(hasRecord && !NO_Delete);
    if (B_Print->isVisibleTo(ToolBar1)) B_Print->setEnabled(hasRecord);
    Novo1->setEnabled(B_Novo->isEnabled());
    Altera1->setEnabled(B_Altera->isEnabled());
    Exclui1->setEnabled(B_Exclui->isEnabled());
    Imprime1->setEnabled(B_Print->isEnabled());
}

void TF_EntryGrid5::B_LocalizaClick() {
    // Finishes a pending edit; descendants add the search.
    if (QWidget* w = QApplication::focusWidget()) w->clearFocus();
}

// The condition 1 = 0 yields no rows, so the statement serves only to give the columns their
// names, order and widths. The 40 characters of valor1 and valor2 match the maximum length of the
// filter's edit boxes.
void PreparaCriterios(TQuery& criterios, TUpdateSQL& upd) {
    criterios.SQL = QString::fromUtf8(R"SQL(select rpad(' ',2)  conector,
       rpad(' ',30) campo,
       rpad(' ',15) operador,
       rpad(' ',40) valor1,
       rpad(' ',40) valor2
 where 1 = 0)SQL")
                        .split(u'\n');
    criterios.CachedUpdates = true;
    criterios.UpdateObject = &upd;
    upd.InsertSQL = QStringList{"/* inserido para permitir inserir */"};
    upd.ModifySQL = QStringList{"/* inserido para permitir alterar */"};
    upd.DeleteSQL = QStringList{"/* inserido para permitir excluir */"};
}

// The target is emptied even when the source is closed, so a closed source gives an open, empty
// copy. If the field counts differ, only the leading fields they share are copied.
void CopiaRegistros(TQuery& from, TQuery& to) {
    to.Close();
    to.Open();
    if (!from.Active()) return;
    // The loop moves the source's current record, so the position is kept and put back at the end.
    const auto bookmark = from.GetBookmark();
    from.First();
    while (!from.Eof()) {
        to.Append();
        const int n = std::min(from.FieldCount(), to.FieldCount());
        for (int i = 0; i < n; ++i)
            to.Fields()[size_t(i)]->setValue(from.Fields()[size_t(i)]->Value());
        to.Post();
        from.Next();
    }
    if (from.BookmarkValid(bookmark)) from.GotoBookmark(bookmark);
}

// Hands the saved criteria to a new filter screen, lets it work on MainTable, and takes them back
// only when OK() reports that the filter was applied. After a cancel or a refused filter the saved
// criteria still describe what the list shows.
void TF_EntryGrid5::B_FiltroClick() {
    if (!FiltroGlobal2()) return;
    std::unique_ptr<TFiltroGlobal2Link> filtro = FiltroGlobal2()(this);
    CopiaRegistros(Q_Criterio_Filtro2, filtro->Q_Criterio());
    filtro->Filtro(MainTable);
    if (filtro->OK()) CopiaRegistros(filtro->Q_Criterio(), Q_Criterio_Filtro2);
}

void TF_EntryGrid5::B_PrintClick() {
    if (!Listagem5()) return;
    // The first grid that is set wins, in the order Grid, cxGridTV, cxGridBandTV. With none set
    // nothing is printed.
    const QString title = tr("Listagem %1").arg(windowTitle());
    if (Grid)
        Listagem5()(this, Grid, 1, title);
    else if (cxGridTV)
        Listagem5()(this, cxGridTV, 2, title);
    else if (cxGridBandTV)
        Listagem5()(this, cxGridBandTV, 3, title);
}

// Replaces the sort order by cutting the statement at its last ORDER BY marker and appending a new
// clause. Sorting by nome with DESC leaves the select, the WHERE marker, the ORDER BY marker and
// then ORDER BY "nome" DESC.
void TF_EntryGrid5::ordena(TDBGrid* grid, const QString& field, const QString& direction) {
    TQuery* ds = grid ? grid->model()->DataSet() : nullptr;
    if (!ds) return;
    WaitCursor wait;
    QStringList& sql = ds->SQL;
    for (qsizetype i = sql.size() - 1; i >= 0; --i)
        if (sql[i].contains(kOrderMarker)) {
            sql.erase(sql.begin() + i, sql.end());
            break;
        }
    bool hasWhere = false;
    for (const QString& line : sql) hasWhere = hasWhere || line.contains(kWhereMarker);
    // Puts the WHERE marker ahead of the ORDER BY marker, the order the filter screen expects when
    // it cuts a statement apart.
    if (!hasWhere) sql << kWhereMarker;
    // The dataset's own name of the column, as the server spells it.
    const TField* f = ds->FindField(field);
    QString order = "ORDER BY \"" + (f && !f->ServerName.isEmpty() ? f->ServerName : field) + "\"";
    if (!direction.isEmpty()) order += " " + direction;
    sql << kOrderMarker << order;
    // The new text takes effect only through a reopen, which also reloads the rows.
    ds->Close();
    ds->Open();
}

void TF_EntryGrid5::CliqueTitulo(TDBGrid* grid, const TGridColumn& column) {
    // Without a direction the server sorts ascending, so repeated clicks on a DB grid's title
    // never reverse the order.
    ordena(grid, column.FieldName, {});
}

void TF_EntryGrid5::CliqueTituloCxGrid(TDBGrid* view, const TGridColumn& column,
                                       Qt::SortOrder order) {
    // The model asks for descending exactly when the column is sorted ascending now.
    ordena(view, column.FieldName, order == Qt::DescendingOrder ? "DESC" : "ASC");
}

void TF_EntryGrid5::LigaCliqueTitulo(TDBGrid* grid, bool tableView) {
    // The lambda keeps plain pointers to the screen and the grid, so both must live as long as the
    // model can ask for a sort.
    grid->model()->OnSort = [this, grid, tableView](const TGridColumn& c, Qt::SortOrder order) {
        guarded([&] { tableView ? CliqueTituloCxGrid(grid, c, order) : CliqueTitulo(grid, c); });
    };
}

}  // namespace doca
