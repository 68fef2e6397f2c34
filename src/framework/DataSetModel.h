// A table model over a TQuery for grids: column definitions, footer sums
// and counts, a row-colour hook, header clicks, per-column filters and the
// grid mode switch. It reads every cell through the query; rows are never
// copied. The pages of a paged query come in as insertions at the end; a
// sort or filter of its own reads every row first. TDBGrid is a table view over it with a footer line.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QPointer>
#include <QTableView>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "framework/DataSet.h"

namespace doca {

enum class FooterKind { None, Sum, Count };

struct TGridColumn {
    TGridColumn(QString caption = {}, QString fieldName = {}, int width = 0,
                QString displayFormat = {})
        : Caption(std::move(caption)),
          FieldName(std::move(fieldName)),
          Width(width),
          DisplayFormat(std::move(displayFormat)) {}
    QString Caption;
    QString FieldName;
    int Width = 0;                 // pixels; 0 leaves the view's default
    QString DisplayFormat;         // empty: the field's own
    Qt::Alignment Alignment = {};  // empty: numbers right, the rest left
    bool Visible = true;
    bool ReadOnly = true;
    FooterKind Footer = FooterKind::None;
    QString FooterFormat;  // "0.000", "Total:,0"
    // The text shown for a row, when set (a code shown by its name, in the
    // language of the moment): asked at each paint, not kept. The row is the
    // query's (0-based), to read with ValueAt.
    std::function<QString(TQuery&, int row)> Texto;
};

class TDataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TDataSetModel(TQuery* dataset = nullptr, QObject* parent = nullptr);

    TQuery* DataSet() const { return ds_; }
    void setDataSet(TQuery* dataset);

    // Columns; none means one per field of the query.
    void setColumns(std::vector<TGridColumn> columns);
    int addColumn(TGridColumn column);
    const std::vector<TGridColumn>& columns() const { return cols_; }
    // By definition index (hidden columns count); columnsChanged() after edits.
    TGridColumn& column(int index) { return cols_[index]; }
    int columnOf(const QString& fieldName) const;  // model column, -1 when absent or hidden
    void columnsChanged();                         // after editing column() in place

    // Colour of a row's background; an invalid colour leaves the default.
    // The row is the query's (0-based), to read with ValueAt.
    std::function<QColor(TQuery&, int row)> RowColor;
    // Colour of a row's text; an invalid colour leaves the default.
    std::function<QColor(TQuery&, int row)> RowTextColor;
    // Header click outside grid mode: the screen rewrites its ORDER BY and
    // reopens. Without it the model sorts its rows itself.
    std::function<void(const TGridColumn&, Qt::SortOrder)> OnSort;
    // Header click in grid mode (sorting and filtering are off then).
    std::function<void(const TGridColumn&)> OnGridModeHeaderClick;

    // Grid mode: the rows as the query holds them, no client-side sort or
    // filter.
    bool GridMode() const { return gridMode_; }
    void setGridMode(bool on);

    // Per-column filters (client side, outside grid mode only): a row stays
    // when the column's text equals one of the values.
    void setColumnFilter(int column, const QStringList& values);
    QStringList columnFilter(int column) const;
    void clearFilters();
    bool Filtered() const;
    QStringList distinctValues(int column) const;  // for a filter pop-up

    // Footer of a model column: "" when the column has none.
    QString footerText(int column) const;
    QVariant footerValue(int column) const;

    // Model row <-> query row (0-based); -1 when not shown.
    int toDataRow(int modelRow) const;
    int toModelRow(int dataRow) const;
    // Moves the query's current record to a model row.
    void setCurrentRow(int modelRow);
    int currentRow() const;

    void headerClicked(int section);
    std::optional<Qt::SortOrder> sortOrder(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The column shown at a section; null when none.
    const TGridColumn* columnAt(int section) const { return col(section); }

signals:
    void currentRowChanged(int modelRow);
    void footerChanged();

private:
    void rebuild();  // recomputes visible columns and the row map
    void rebuildRows();
    void readAll() const;  // every row of a paged query, inside a reset
    // A cell's text as filters see it: the column's own text when it has
    // one (as shown), else the field's.
    QString textoFiltrado(const TGridColumn& c, int row, int field) const;
    const TGridColumn* col(int section) const;
    int fieldIndex(int section) const;
    bool mapped() const { return !gridMode_ && (Filtered() || (sortCol_ >= 0 && !sortedByQuery_)); }

    QPointer<TQuery> ds_;
    std::vector<TGridColumn> cols_;
    std::vector<TGridColumn> autoCols_;  // one per field when cols_ is empty
    std::vector<int> visible_;           // model column -> index into cols_
    std::vector<int> fieldIdx_;          // model column -> field index (-1 unknown)
    bool gridMode_ = false;
    std::vector<QStringList> filters_;  // by index into cols_
    int sortCol_ = -1;                  // index into cols_
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    bool sortedByQuery_ = false;  // OnSort reordered the query itself
    std::vector<int> rowMap_;     // model row -> data row, when mapped()
    mutable bool readingAll_ = false;
    std::vector<QMetaObject::Connection> links_;
    mutable std::vector<std::optional<QVariant>> footerCache_;  // by model column
    // A row inserted is added to the sums kept, not summed again with every row.
    void somaAoRodape(int dataRow);
};

// A QTableView over a TDataSetModel with a footer line under it.
class TDBGrid : public QWidget {
    Q_OBJECT
public:
    explicit TDBGrid(QWidget* parent = nullptr);
    TDataSetModel* model() const { return model_; }
    QTableView* view() const { return view_; }
    void setDataSet(TQuery* dataset);
    bool FooterVisible() const;
    void setFooterVisible(bool on);
    QWidget* footer() const { return footer_; }
    // Text of the footer under a model column.
    QString footerText(int column) const { return model_->footerText(column); }
    bool ReadOnly() const { return readOnly_; }
    void setReadOnly(bool on);

    // Puts the view's current row on the query's current record now.
    void syncCurrent();
    // The filter pop-up of a column (the header's context menu): its
    // distinct values to tick, "(Todos)" to clear. Nothing in grid mode.
    void showFilterMenu(int column, const QPoint& globalPos);

private:
    void applyWidths();
    TDataSetModel* model_;
    QTableView* view_;
    QWidget* footer_;
    bool readOnly_ = false;
    bool syncPending_ = false;
};

}  // namespace doca
