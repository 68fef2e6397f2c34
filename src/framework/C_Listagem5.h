// The listing of a list screen's grid: a default report whose columns are
// built at run time from the grid's columns, in the grid's order. A page
// turns landscape when the columns do not fit portrait; columns that do not
// fit even then are left out.
#pragma once

#include "framework/C_Relatorio_Default5.h"
#include "framework/DataSetModel.h"

namespace doca {

class TF_Listagem5 : public TF_Relatorio_Default5 {
    Q_OBJECT
public:
    // How far the footer's date and page items move when the page turns.
    static constexpr qreal kDeslocamentoPaisagem = 328;

    explicit TF_Listagem5(QObject* parent = nullptr);

    TQRBand ColumnHeaderBand1{"ColumnHeaderBand1", 20};
    TQRBand DetailBand1{"DetailBand1", 16};

    // From a DB grid, a grid table view, a banded grid table view.
    void CriaRelatorio(TDBGrid* Grid);
    void CriaRelatorio_2(TDBGrid* cxGridTV);
    void CriaRelatorio_3(TDBGrid* cxGridBDTV);

protected:
    TQRBand* ColumnHeaderBand() override { return &ColumnHeaderBand1; }
    TQRBand* DetailBand() override { return &DetailBand1; }

private:
    enum class Origem { Grid, TableView, BandedView };
    void cria(TDBGrid* grid, Origem origem);
    void viraPaisagem();
};

}  // namespace doca
