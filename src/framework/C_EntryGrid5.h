// The list screen over one query, MainTable, with buttons to create, alter,
// delete, find, filter, print and leave. A descendant supplies MainTable's
// statement, its update object's statements and the button handlers.
#pragma once

#include <memory>

#include "framework/C_Form5.h"
#include "framework/DataSet.h"
#include "framework/DataSetModel.h"

namespace doca {

class TF_EntryGrid5;

// The filter screen as the list hands it its criteria and main query.
class TFiltroGlobal2Link {
public:
    virtual ~TFiltroGlobal2Link() = default;
    virtual TQuery& Q_Criterio() = 0;
    virtual void Filtro(TQuery& MTable) = 0;
    virtual bool OK() const = 0;
};
using FiltroGlobal2Factory =
    std::function<std::unique_ptr<TFiltroGlobal2Link>(TF_EntryGrid5* owner)>;
// The listing of a grid: previews `grid` with `title`. variant 1 a DB grid,
// 2 a grid table view, 3 a banded table view.
using Listagem5Preview =
    std::function<void(QWidget* owner, TDBGrid* grid, int variant, const QString& title)>;
// Set by the units that build them; without them B_Filtro and B_Print stay hidden.
FiltroGlobal2Factory& FiltroGlobal2();
Listagem5Preview& Listagem5();

class TF_EntryGrid5 : public TF_Form5 {
    Q_OBJECT
public:
    explicit TF_EntryGrid5(QWidget* parent = nullptr);
    ~TF_EntryGrid5() override;

    QToolButton *B_Novo, *B_Altera, *B_Exclui, *B_Localiza, *B_Pesquisa_Principal, *B_Filtro,
        *B_Print, *B_Sair;
    QMenu* PopupMenu1;
    QAction *Novo1, *Altera1, *Exclui1, *N1, *Filtro1, *Imprime1, *N2, *Sair1;

    TQuery MainTable{this};
    TUpdateSQL UPD_MainTable;
    TQuery Q_Criterio_Filtro2{this};
    TUpdateSQL Upd_Criterio;

    bool NO_Insert = false, NO_Update = false, NO_Delete = false;

    // The grid that the listing prints; a descendant sets one.
    TDBGrid* Grid = nullptr;
    TDBGrid* cxGridTV = nullptr;
    TDBGrid* cxGridBandTV = nullptr;

    void Ativa_Desativa_Botoes();
    // Orders the grid's dataset by the clicked column through the marker comments.
    void CliqueTitulo(TDBGrid* grid, const TGridColumn& column);
    // `order` is the model's next order: descending when it is sorted ascending now.
    void CliqueTituloCxGrid(TDBGrid* view, const TGridColumn& column, Qt::SortOrder order);
    // Makes the grid's header clicks run CliqueTitulo (DB grid) or CliqueTituloCxGrid (table view).
    void LigaCliqueTitulo(TDBGrid* grid, bool tableView);

protected:
    void FormShow() override;
    bool FormClose() override;
    void RetranslateUi() override;

    virtual void B_NovoClick() {}
    virtual void B_AlteraClick() {}
    virtual void B_ExcluiClick() {}
    virtual void B_LocalizaClick();
    virtual void B_Pesquisa_PrincipalClick() {}
    virtual void B_FiltroClick();
    virtual void B_PrintClick();
    virtual void B_SairClick() { close(); }

    // MainTable's events; descendants extend them and call these.
    virtual void MainTableAfterOpen() { Ativa_Desativa_Botoes(); }
    virtual void MainTableAfterPost() { Ativa_Desativa_Botoes(); }
    virtual void MainTableAfterDelete() { Ativa_Desativa_Botoes(); }

private:
    void ordena(TDBGrid* grid, const QString& field, const QString& direction);
};

// The criteria of a filter: an empty row set of their layout (connector,
// field, operator, two values) whose update object only has comments, so
// rows are edited in the cache and never written.
void PreparaCriterios(TQuery& criterios, TUpdateSQL& upd);

// Copies every row of `from` into `to` (closed and reopened first), field by position.
void CopiaRegistros(TQuery& from, TQuery& to);

}  // namespace doca
