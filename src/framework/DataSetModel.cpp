#include "framework/DataSetModel.h"

#include "core/Formatters.h"

#include <QApplication>
#include <QBrush>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QStaticText>
#include <QStyleOptionSlider>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>
#include <QtMath>
#include <algorithm>
#include <map>
#include <tuple>

#include "core/EventGuard.h"

namespace doca {

TDataSetModel::TDataSetModel(TQuery* dataset, QObject* parent) : QAbstractTableModel(parent) {
    // Any change that moves a footer also drops the sums kept for it.
    connect(this, &TDataSetModel::footerChanged, this, [this] { footerCache_.clear(); });
    connect(this, &QAbstractItemModel::modelReset, this, [this] { footerCache_.clear(); });
    setDataSet(dataset);
}

void TDataSetModel::setDataSet(TQuery* dataset) {
    for (auto& c : links_) disconnect(c);
    links_.clear();
    beginResetModel();
    ds_ = dataset;
    rebuild();
    endResetModel();
    if (!dataset) return;
    auto reset = [this] {
        beginResetModel();
        rebuild();
        endResetModel();
        emit footerChanged();
    };
    links_.push_back(connect(dataset, &TQuery::rowsReset, this, reset));
    links_.push_back(connect(dataset, &TQuery::rowInserted, this, [this, reset](int row) {
        if (mapped()) return reset();
        beginInsertRows({}, row, row);
        endInsertRows();
        somaAoRodape(row);
    }));
    // A page of a paged query: one insertion for all its rows.
    links_.push_back(connect(dataset, &TQuery::rowsAppended, this,
                             [this, reset](int first, int count) {
                                 if (readingAll_) return;  // the reset under way shows them
                                 if (mapped()) return reset();
                                 beginInsertRows({}, first, first + count - 1);
                                 endInsertRows();
                                 emit footerChanged();
                             }));
    links_.push_back(connect(dataset, &TQuery::rowRemoved, this, [this, reset](int row) {
        if (mapped()) return reset();
        // The row is already gone from the query; nothing reads it between
        // these two calls.
        beginRemoveRows({}, row, row);
        endRemoveRows();
        emit footerChanged();
    }));
    links_.push_back(connect(dataset, &TQuery::rowChanged, this, [this](int row) {
        int m = toModelRow(row);
        if (m >= 0 && columnCount() > 0) emit dataChanged(index(m, 0), index(m, columnCount() - 1));
        emit footerChanged();
    }));
    links_.push_back(connect(dataset, &TQuery::currentChanged, this,
                             [this](int row) { emit currentRowChanged(toModelRow(row)); }));
    links_.push_back(connect(dataset, &QObject::destroyed, this, [this] {
        beginResetModel();
        ds_ = nullptr;
        rebuild();
        endResetModel();
    }));
}

void TDataSetModel::setColumns(std::vector<TGridColumn> columns) {
    beginResetModel();
    cols_ = std::move(columns);
    filters_.assign(cols_.size(), {});
    sortCol_ = -1;
    rebuild();
    endResetModel();
}

int TDataSetModel::addColumn(TGridColumn column) {
    beginResetModel();
    cols_.push_back(std::move(column));
    filters_.resize(cols_.size());
    rebuild();
    endResetModel();
    return int(cols_.size()) - 1;
}

void TDataSetModel::columnsChanged() {
    beginResetModel();
    filters_.resize(cols_.size());
    rebuild();
    endResetModel();
}

int TDataSetModel::columnOf(const QString& fieldName) const {
    const auto& all = cols_.empty() ? autoCols_ : cols_;
    for (size_t m = 0; m < visible_.size(); ++m)
        if (all[size_t(visible_[m])].FieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return int(m);
    return -1;
}

void TDataSetModel::rebuild() {
    // Without column definitions every field of the query is a column.
    if (cols_.empty() && ds_ && ds_->Active()) {
        std::vector<TGridColumn> auto_;
        for (TField* f : ds_->Fields()) {
            TGridColumn c;
            c.Caption = f->DisplayLabel.isEmpty() ? f->FieldName : f->DisplayLabel;
            c.FieldName = f->FieldName;
            c.Visible = f->Visible;
            auto_.push_back(c);
        }
        visible_.clear();
        fieldIdx_.clear();
        // Kept apart from cols_ so that the next open builds them again.
        autoCols_ = std::move(auto_);
    } else {
        autoCols_.clear();
    }
    const auto& all = cols_.empty() ? autoCols_ : cols_;
    visible_.clear();
    fieldIdx_.clear();
    for (size_t i = 0; i < all.size(); ++i) {
        if (!all[i].Visible) continue;
        visible_.push_back(int(i));
        TField* f = ds_ && ds_->Active() ? ds_->FindField(all[i].FieldName) : nullptr;
        fieldIdx_.push_back(f ? f->Index() : -1);
    }
    if (filters_.size() < all.size()) filters_.resize(all.size());
    rebuildRows();
}

void TDataSetModel::rebuildRows() {
    rowMap_.clear();
    if (!mapped() || !ds_ || !ds_->Active()) return;
    readAll();
    const auto& all = cols_.empty() ? autoCols_ : cols_;
    const int n = ds_->RecordCount();
    struct Filtro {
        const TGridColumn* coluna;
        int field;
        const QStringList* values;
    };
    std::vector<Filtro> active;
    for (size_t i = 0; i < all.size() && i < filters_.size(); ++i) {
        if (filters_[i].isEmpty()) continue;
        TField* f = ds_->FindField(all[i].FieldName);
        if (f) active.push_back({&all[i], f->Index(), &filters_[i]});
    }
    rowMap_.reserve(size_t(n));
    for (int r = 0; r < n; ++r) {
        bool keep = true;
        for (const Filtro& filtro : active)
            if (!filtro.values->contains(textoFiltrado(*filtro.coluna, r, filtro.field))) {
                keep = false;
                break;
            }
        if (keep) rowMap_.push_back(r);
    }
    if (sortCol_ >= 0 && !sortedByQuery_ && size_t(sortCol_) < all.size()) {
        TField* f = ds_->FindField(all[size_t(sortCol_)].FieldName);
        if (f) {
            const int fi = f->Index();
            const bool num = isNumericType(f->DataType());
            const bool asc = sortOrder_ == Qt::AscendingOrder;
            std::stable_sort(rowMap_.begin(), rowMap_.end(), [&](int a, int b) {
                QVariant va = ds_->ValueAt(a, fi), vb = ds_->ValueAt(b, fi);
                if (va.isNull() != vb.isNull()) return asc ? va.isNull() : vb.isNull();
                if (va.isNull()) return false;
                int c;
                if (num) {
                    double x = va.toDouble(), y = vb.toDouble();
                    c = x < y ? -1 : (x > y ? 1 : 0);
                } else if (va.typeId() == QMetaType::QDateTime || va.typeId() == QMetaType::QDate) {
                    QDateTime x = va.toDateTime(), y = vb.toDateTime();
                    c = x < y ? -1 : (x > y ? 1 : 0);
                } else {
                    c = QString::compare(va.toString(), vb.toString(), Qt::CaseInsensitive);
                }
                return asc ? c < 0 : c > 0;
            });
        }
    }
}

const TGridColumn* TDataSetModel::col(int section) const {
    if (section < 0 || size_t(section) >= visible_.size()) return nullptr;
    const auto& all = cols_.empty() ? autoCols_ : cols_;
    return &all[size_t(visible_[size_t(section)])];
}

int TDataSetModel::fieldIndex(int section) const {
    if (section < 0 || size_t(section) >= fieldIdx_.size()) return -1;
    return fieldIdx_[size_t(section)];
}

void TDataSetModel::setGridMode(bool on) {
    if (gridMode_ == on) return;
    beginResetModel();
    gridMode_ = on;
    if (on) {
        for (auto& f : filters_) f.clear();
        sortCol_ = -1;
    }
    rebuildRows();
    endResetModel();
    emit footerChanged();
}

void TDataSetModel::setColumnFilter(int column, const QStringList& values) {
    if (gridMode_ || column < 0 || size_t(column) >= visible_.size()) return;
    beginResetModel();
    filters_[size_t(visible_[size_t(column)])] = values;
    rebuildRows();
    endResetModel();
    emit footerChanged();
}

void TDataSetModel::clearFilters() {
    beginResetModel();
    for (auto& f : filters_) f.clear();
    rebuildRows();
    endResetModel();
    emit footerChanged();
}

QStringList TDataSetModel::columnFilter(int column) const {
    if (column < 0 || size_t(column) >= visible_.size()) return {};
    const size_t i = size_t(visible_[size_t(column)]);
    return i < filters_.size() ? filters_[i] : QStringList();
}

bool TDataSetModel::Filtered() const {
    return std::any_of(filters_.begin(), filters_.end(),
                       [](const QStringList& l) { return !l.isEmpty(); });
}

void TDataSetModel::readAll() const {
    // Sorting and filtering here need every row, not the pages read so far.
    if (!ds_ || !ds_->Fetching()) return;
    readingAll_ = true;
    try {
        ds_->FetchAll();
    } catch (...) {
        readingAll_ = false;
        throw;
    }
    readingAll_ = false;
}

QString TDataSetModel::textoFiltrado(const TGridColumn& c, int row, int field) const {
    if (!c.Texto) return ds_->TextAt(row, field);
    QString texto;
    guarded([&] { texto = c.Texto(*ds_, row); });
    return texto;
}

QStringList TDataSetModel::distinctValues(int column) const {
    QStringList out;
    const int fi = fieldIndex(column);
    if (!ds_ || fi < 0) return out;
    if (ds_->Fetching()) {
        // Outside a reset: the rows read now come in as an insertion.
        ds_->FetchAll();
    }
    const TGridColumn* c = col(column);
    if (!c) return out;
    QSet<QString> seen;
    for (int r = 0; r < ds_->RecordCount(); ++r) {
        QString t = textoFiltrado(*c, r, fi);
        if (!seen.contains(t)) {
            seen.insert(t);
            out << t;
        }
    }
    out.sort();
    return out;
}

void TDataSetModel::somaAoRodape(int dataRow) {
    auto somas = std::move(footerCache_);
    for (size_t c = 0; c < somas.size(); ++c) {
        if (!somas[c]) continue;
        const TGridColumn* coluna = col(int(c));
        const int fi = fieldIndex(int(c));
        if (!coluna || coluna->Footer != FooterKind::Sum || fi < 0)
            somas[c].reset();
        else
            somas[c] = somas[c]->toDouble() + ds_->ValueAt(dataRow, fi).toDouble();
    }
    emit footerChanged();  // drops the cache and repaints the footer
    footerCache_ = std::move(somas);
}

QVariant TDataSetModel::footerValue(int column) const {
    const TGridColumn* c = col(column);
    const int fi = fieldIndex(column);
    if (!c || c->Footer == FooterKind::None || !ds_ || !ds_->Active()) return {};
    const int n = rowCount();
    // Pages still to come: the server counts and sums the rows not read yet.
    const bool partial = ds_->Fetching() && !mapped();
    if (c->Footer == FooterKind::Count) return partial ? ds_->TotalRecordCount() : n;
    if (fi < 0) return {};
    // Sums are kept until the rows or their values change.
    if (footerCache_.size() != visible_.size()) footerCache_.assign(visible_.size(), std::nullopt);
    auto& cached = footerCache_[size_t(column)];
    if (!cached && partial) cached = ds_->TotalSum(fi);
    if (!cached) {
        double sum = 0;
        for (int m = 0; m < n; ++m) sum += ds_->ValueAt(toDataRow(m), fi).toDouble();
        cached = sum;
    }
    return *cached;
}

namespace {

// A number format with the thousands separator of the grid's cells: a sum
// under "1.108,25" must not read "2002,40".
QString GroupedFormat(const QString& format) {
    auto isPattern = [](QChar c) {
        return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') ||
               c == QLatin1Char(',');
    };
    QString out;
    QChar quote;
    bool done = false;  // this section's digits were seen
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            done = false;
        } else if (!done && isPattern(c)) {
            qsizetype end = i;
            while (end < format.size() && isPattern(format[end])) ++end;
            const QString run = format.mid(i, end - i);
            const qsizetype point = run.indexOf(QLatin1Char('.'));
            const QString integer = point < 0 ? run : run.left(point);
            if (!integer.contains(QLatin1Char(',')) &&
                (integer.contains(QLatin1Char('0')) || integer.contains(QLatin1Char('#'))))
                out += QLatin1Char(',');
            out += run;
            i = end - 1;
            done = true;
            continue;
        }
        out += c;
    }
    return out;
}

}  // namespace

QString TDataSetModel::footerText(int column) const {
    const TGridColumn* c = col(column);
    if (!c || c->Footer == FooterKind::None) return {};
    QVariant v = footerValue(column);
    if (!v.isValid()) v = 0;
    // Footers read as the cells above them: the column's own format when
    // the footer has none, and thousands always grouped.
    const QString format = c->FooterFormat.isEmpty() && c->Footer == FooterKind::Sum
                               ? c->DisplayFormat
                               : c->FooterFormat;
    if (format.isEmpty()) return ShownNumber(ValueToString(v));
    return ShownNumber(FormatFloat(GroupedFormat(format), v.toDouble()));
}

int TDataSetModel::toDataRow(int modelRow) const {
    if (!ds_ || modelRow < 0) return -1;
    if (mapped()) return size_t(modelRow) < rowMap_.size() ? rowMap_[size_t(modelRow)] : -1;
    return modelRow < ds_->RecordCount() ? modelRow : -1;
}

int TDataSetModel::toModelRow(int dataRow) const {
    if (!ds_ || dataRow < 0) return -1;
    if (mapped()) {
        auto it = std::find(rowMap_.begin(), rowMap_.end(), dataRow);
        return it == rowMap_.end() ? -1 : int(it - rowMap_.begin());
    }
    return dataRow < ds_->RecordCount() ? dataRow : -1;
}

void TDataSetModel::setCurrentRow(int modelRow) {
    const int r = toDataRow(modelRow);
    if (r < 0 || !ds_ || !ds_->Active() || ds_->RecNo() == r + 1) return;
    ds_->setRecNo(r + 1);
}

int TDataSetModel::currentRow() const {
    if (!ds_ || !ds_->Active() || ds_->IsEmpty()) return -1;
    return toModelRow(ds_->RecNo() - 1);
}

void TDataSetModel::headerClicked(int section) {
    const TGridColumn* c = col(section);
    if (!c) return;
    if (gridMode_) {
        if (OnGridModeHeaderClick) OnGridModeHeaderClick(*c);
        return;
    }
    const int idx = visible_[size_t(section)];
    const Qt::SortOrder order = (sortCol_ == idx && sortOrder_ == Qt::AscendingOrder)
                                    ? Qt::DescendingOrder
                                    : Qt::AscendingOrder;
    if (OnSort) {
        sortCol_ = -1;
        OnSort(*c, order);
        sortCol_ = idx;  // remembered for the next click; rows come sorted from the query
        sortOrder_ = order;
        sortedByQuery_ = true;
        beginResetModel();
        rebuildRows();
        endResetModel();
        return;
    }
    beginResetModel();
    sortCol_ = idx;
    sortOrder_ = order;
    sortedByQuery_ = false;
    rebuildRows();
    endResetModel();
}

std::optional<Qt::SortOrder> TDataSetModel::sortOrder(int column) const {
    if (column < 0 || size_t(column) >= visible_.size() || visible_[size_t(column)] != sortCol_)
        return std::nullopt;
    return sortOrder_;
}

int TDataSetModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !ds_ || !ds_->Active()) return 0;
    return mapped() ? int(rowMap_.size()) : ds_->RecordCount();
}

int TDataSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(visible_.size());
}

QVariant TDataSetModel::data(const QModelIndex& index, int role) const {
    const TGridColumn* c = col(index.column());
    const int fi = fieldIndex(index.column());
    const int r = toDataRow(index.row());
    if (!c || r < 0) return {};
    switch (role) {
        case Qt::DisplayRole: {
            if (fi < 0) return {};
            QVariant v = ds_->ValueAt(r, fi);
            if (c->Texto) return textoFiltrado(*c, r, fi);
            const bool num = isNumericType(ds_->Fields()[size_t(fi)]->DataType());
            const QString texto =
                c->DisplayFormat.isEmpty() ? ds_->TextAt(r, fi) : FormatValue(v, c->DisplayFormat);
            return num ? ShownNumber(texto) : texto;
        }
        case Qt::EditRole:
            return fi < 0 ? QVariant() : ds_->ValueAt(r, fi);
        case Qt::TextAlignmentRole: {
            if (c->Alignment) return int(c->Alignment);
            const bool num = fi >= 0 && isNumericType(ds_->Fields()[size_t(fi)]->DataType());
            return int((num ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        }
        case Qt::ForegroundRole: {
            if (!RowTextColor) return {};
            QColor colour;
            guarded([&] { colour = RowTextColor(*ds_, r); });
            return colour.isValid() ? QVariant(QBrush(colour)) : QVariant();
        }
        case Qt::BackgroundRole: {
            if (!RowColor) return {};
            QColor colour;
            guarded([&] { colour = RowColor(*ds_, r); });
            return colour.isValid() ? QVariant(QBrush(colour)) : QVariant();
        }
        default:
            return {};
    }
}

bool TDataSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const TGridColumn* c = col(index.column());
    const int fi = fieldIndex(index.column());
    const int r = toDataRow(index.row());
    if (role != Qt::EditRole || !c || c->ReadOnly || fi < 0 || r < 0) return false;
    return guarded([&] {
        if (ds_->RecNo() != r + 1) ds_->setRecNo(r + 1);
        ds_->Edit();
        ds_->Fields()[size_t(fi)]->setValue(value);
        ds_->Post();
    });
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    const TGridColumn* c = col(section);
    if (!c) return {};
    if (role == Qt::DisplayRole) return c->Caption;
    if (role == Qt::SizeHintRole && c->Width > 0) return QSize(c->Width, 20);
    return {};
}

Qt::ItemFlags TDataSetModel::flags(const QModelIndex& index) const {
    const TGridColumn* c = col(index.column());
    if (!c) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!c->ReadOnly) f |= Qt::ItemIsEditable;
    return f;
}

// ----------------------------------------------------------------- TDBGrid

namespace {

// Paints the footer texts under the view's columns.
class FooterLine : public QWidget {
public:
    FooterLine(TDBGrid* grid) : QWidget(grid), grid_(grid) {
        setFixedHeight(fontMetrics().height() + 6);
        // It fills all of itself: what lies under it is not painted again.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        auto* header = grid_->view()->horizontalHeader();
        const int offset = grid_->view()->verticalHeader()->isVisible()
                               ? grid_->view()->verticalHeader()->width()
                               : 0;
        for (int c = 0; c < grid_->model()->columnCount(); ++c) {
            if (header->isSectionHidden(c)) continue;
            const QString text = grid_->model()->footerText(c);
            if (text.isEmpty()) continue;
            QRect cell(offset + header->sectionViewportPosition(c) + 1, 0,
                       header->sectionSize(c) - 2, height());
            p.drawText(cell.adjusted(2, 0, -2, 0), Qt::AlignRight | Qt::AlignVCenter, text);
        }
    }

private:
    TDBGrid* grid_;
};

// The scroll bars of a view, and their frames, kept from painting while it
// lives; those whose state changed are painted when it ends.
class BarrasQuietas {
public:
    explicit BarrasQuietas(QAbstractScrollArea* area) {
        for (QScrollBar* b : {area->verticalScrollBar(), area->horizontalScrollBar()}) {
            QWidget* moldura = b->parentWidget();
            if (!moldura || !b->updatesEnabled() || !moldura->updatesEnabled()) continue;
            barras_[n_++] = {b, moldura, estado(b)};
            b->setAttribute(Qt::WA_UpdatesDisabled, true);
            moldura->setAttribute(Qt::WA_UpdatesDisabled, true);
        }
    }
    ~BarrasQuietas() {
        for (int i = 0; i < n_; ++i) {
            Barra& b = barras_[i];
            b.barra->setAttribute(Qt::WA_UpdatesDisabled, false);
            b.moldura->setAttribute(Qt::WA_UpdatesDisabled, false);
            if (estado(b.barra) != b.antes) {
                b.moldura->update();
                b.barra->update();
            }
        }
    }
    BarrasQuietas(const BarrasQuietas&) = delete;
    BarrasQuietas& operator=(const BarrasQuietas&) = delete;

private:
    using Estado = std::tuple<int, int, int, int, int, bool, QRect, QRect, bool>;
    static Estado estado(QScrollBar* b) {
        return {b->minimum(),         b->maximum(),
                b->pageStep(),        b->singleStep(),
                b->value(),           b->isVisibleTo(b->window()),
                b->geometry(),        b->parentWidget()->geometry(),
                b->isEnabled()};
    }
    struct Barra {
        QScrollBar* barra;
        QWidget* moldura;
        Estado antes;
    };
    Barra barras_[2];
    int n_ = 0;
};

// Paints a cell as the stock delegate does, with its text laid out once
// and kept: the stock one lays a cell's text out twice on every paint, and
// that was most of the grid's paint. Cells with anything but one line of
// text go the stock way.
class CelulaDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        constexpr auto outros = QStyleOptionViewItem::HasCheckIndicator |
                                QStyleOptionViewItem::HasDecoration |
                                QStyleOptionViewItem::WrapText;
        if ((opt.features & outros) || (opt.state & QStyle::State_Editing) ||
            opt.text.contains(QLatin1Char('\n')) || opt.text.contains(QChar::LineSeparator))
            return QStyledItemDelegate::paint(p, option, index);
        const QWidget* w = opt.widget;
        QStyle* estilo = w ? w->style() : QApplication::style();
        const QString texto = opt.text;
        // The panel, the selection and the focus frame, by the style.
        opt.text.clear();
        opt.features &= ~QStyleOptionViewItem::HasDisplay;
        estilo->drawControl(QStyle::CE_ItemViewItem, &opt, p, w);
        if (texto.isEmpty()) return;
        const int margem = estilo->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
        const QRect area = estilo->subElementRect(QStyle::SE_ItemViewItemText, &opt, w)
                               .adjusted(margem, 0, -margem, 0);
        const QStaticText& linha = linhaDe(texto, opt.font, opt.textElideMode, area.width());
        QPalette::ColorGroup grupo =
            opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        if (grupo == QPalette::Normal && !(opt.state & QStyle::State_Active))
            grupo = QPalette::Inactive;
        p->save();
        p->setClipRect(area, Qt::IntersectClip);
        p->setFont(opt.font);
        p->setPen(opt.palette.color(grupo, opt.state & QStyle::State_Selected
                                              ? QPalette::HighlightedText
                                              : QPalette::Text));
        const QSize tamanho(qCeil(linha.size().width()), QFontMetrics(opt.font).height());
        p->drawStaticText(
            QStyle::alignedRect(opt.direction, opt.displayAlignment, tamanho, area).topLeft(),
            linha);
        p->restore();
    }

private:
    const QStaticText& linhaDe(const QString& texto, const QFont& fonte, Qt::TextElideMode modo,
                               int largura) const {
        if (fonte != fonte_) {
            fonte_ = fonte;
            linhas_.clear();
        }
        const auto chave = std::make_pair(texto, largura * 4 + int(modo));
        auto it = linhas_.find(chave);
        if (it != linhas_.end()) return it->second;
        // Some thousand cells a screen at most: kept whole until then.
        if (linhas_.size() > 4000) linhas_.clear();
        const QFontMetrics fm(fonte);
        QStaticText linha(fm.horizontalAdvance(texto) > largura
                              ? fm.elidedText(texto, modo, largura)
                              : texto);
        linha.setTextFormat(Qt::PlainText);
        linha.setPerformanceHint(QStaticText::AggressiveCaching);
        linha.prepare(QTransform(), fonte);
        return linhas_.emplace(chave, std::move(linha)).first->second;
    }

    mutable QFont fonte_;
    mutable std::map<std::pair<QString, int>, QStaticText> linhas_;
};

// A scroll bar painted in bands of rows: the painter shares a fill over
// more than about a hundred rows out to worker threads and waits for them,
// which on a small machine costs more than the fill itself (a tall scroll
// bar took three times as long). While the pointer is on it or its slider is
// held it paints as stock, to show that.
class BarraEmFaixas : public QScrollBar {
public:
    using QScrollBar::QScrollBar;

protected:
    void paintEvent(QPaintEvent* e) override {
        constexpr int faixa = 64;
        if (height() <= faixa || underMouse() || isSliderDown()) return QScrollBar::paintEvent(e);
        QStyleOptionSlider opt;
        initStyleOption(&opt);
        opt.subControls = QStyle::SC_All;
        // Each band is painted whole on an image of its own, so that what
        // the style clips for itself is still painted once.
        const qreal escala = devicePixelRatioF();
        QPainter p(this);
        for (int y = 0; y < height(); y += faixa) {
            const QRect banda(0, y, width(), std::min(faixa, height() - y));
            if (!e->region().intersects(banda)) continue;
            QImage imagem(banda.size() * escala, QImage::Format_ARGB32_Premultiplied);
            imagem.setDevicePixelRatio(escala);
            imagem.fill(Qt::transparent);
            QPainter q(&imagem);
            q.translate(-banda.topLeft());
            style()->drawComplexControl(QStyle::CC_ScrollBar, &opt, &q, this);
            q.end();
            p.drawImage(banda.topLeft(), imagem);
        }
    }
};

// The column headers over rows selected whole: every column shows a row
// selected whichever it is, so moving the selection from one row to another
// leaves them as they are (the stock header paints them all again). With
// fewer than three rows a column may be wholly selected before or after,
// and it paints as usual.
class CabecalhoColunas : public QHeaderView {
public:
    explicit CabecalhoColunas(QAbstractItemView* view)
        : QHeaderView(Qt::Horizontal, view), view_(view) {}

protected:
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override {
        if (!selected.isEmpty() && !deselected.isEmpty() &&
            view_->selectionBehavior() == QAbstractItemView::SelectRows && model() &&
            model()->rowCount(rootIndex()) >= 3)
            return;
        QHeaderView::selectionChanged(selected, deselected);
    }

private:
    QAbstractItemView* view_;
};

// A table view that, for rows inserted above all others while it shows the
// top, moves the rows it has painted down and paints only what is new,
// instead of painting every visible cell again: at the dock each box goes
// in at the top of a grid that shows twenty of them, and the cells' text is
// most of the work of a paint.
class GridView : public QTableView {
public:
    explicit GridView(QWidget* parent) : QTableView(parent) {
        setItemDelegate(new CelulaDelegate(this));
        setVerticalScrollBar(new BarraEmFaixas(Qt::Vertical, this));
        setHorizontalScrollBar(new BarraEmFaixas(Qt::Horizontal, this));
        auto* colunas = new CabecalhoColunas(this);
        // As the stock header of a table view is made.
        colunas->setSectionsClickable(true);
        colunas->setHighlightSections(true);
        setHorizontalHeader(colunas);
        // The scroll bars fill all of themselves; the box the grid sits in
        // is not painted again under them each time a row goes in.
        verticalScrollBar()->setAttribute(Qt::WA_OpaquePaintEvent);
        horizontalScrollBar()->setAttribute(Qt::WA_OpaquePaintEvent);
    }

    void setModel(QAbstractItemModel* model) override {
        for (auto& c : links_) disconnect(c);
        links_.clear();
        QTableView::setModel(model);
        if (!model) return;
        // Any other change of shape lays out and paints everything, as usual.
        const auto todos = [this] { deslocado_ = false; };
        links_ = {
            connect(model, &QAbstractItemModel::modelReset, this, todos),
            connect(model, &QAbstractItemModel::layoutChanged, this, todos),
            connect(model, &QAbstractItemModel::rowsRemoved, this, todos),
            connect(model, &QAbstractItemModel::rowsMoved, this, todos),
            connect(model, &QAbstractItemModel::columnsInserted, this, todos),
            connect(model, &QAbstractItemModel::columnsRemoved, this, todos),
            connect(model, &QAbstractItemModel::columnsMoved, this, todos),
        };
    }

    void doItemsLayout() override {
        if (!deslocado_) {
            QTableView::doItemsLayout();
            return;
        }
        // The rows were moved when they went in: the layout is only the
        // headers' and scroll bars', and the full repaint it asks for is
        // what this view saves.
        deslocado_ = false;
        viewport()->setAttribute(Qt::WA_UpdatesDisabled, true);
        QTableView::doItemsLayout();
        viewport()->setAttribute(Qt::WA_UpdatesDisabled, false);
    }

protected:
    void rowsInserted(const QModelIndex& parent, int start, int end) override {
        QTableView::rowsInserted(parent, start, end);
        auto* linhas = verticalHeader();
        const int dy = (end - start + 1) * linhas->defaultSectionSize();
        if (parent.isValid() || start != 0 || !viewport()->isVisible() ||
            !viewport()->updatesEnabled() || verticalScrollBar()->value() != 0 ||
            linhas->sectionResizeMode(0) != QHeaderView::Fixed || linhas->hiddenSectionCount() ||
            dy >= viewport()->height()) {
            deslocado_ = false;
            viewport()->update();
            return;
        }
        // What is painted, and what is waiting to be, moves down with the
        // rows; the band left at the top is painted for the new ones.
        viewport()->scroll(0, dy);
        deslocado_ = true;
    }

    void reset() override {
        deslocado_ = false;
        QTableView::reset();
    }

    // Laying the view out sets both scroll bars' steps again and raises
    // their frames over each other, and each of those paints the scroll
    // bars again, with what lies under them, even when nothing changed.
    // Around the view's own work they are kept from painting, and one whose
    // state changed is painted after.
    void updateGeometries() override {
        BarrasQuietas q(this);
        QTableView::updateGeometries();
    }
    bool event(QEvent* e) override {
        const QEvent::Type t = e->type();
        if (t != QEvent::LayoutRequest && t != QEvent::Timer && t != QEvent::MetaCall)
            return QTableView::event(e);
        BarrasQuietas q(this);
        return QTableView::event(e);
    }

private:
    bool deslocado_ = false;
    std::vector<QMetaObject::Connection> links_;
};

}  // namespace

TDBGrid::TDBGrid(QWidget* parent) : QWidget(parent) {
    model_ = new TDataSetModel(nullptr, this);
    view_ = new GridView(this);
    view_->setObjectName(QStringLiteral("view"));
    view_->setModel(model_);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One line a cell, cut with an ellipsis where it does not fit.
    view_->setWordWrap(false);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 6);
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->horizontalHeader()->setSectionsClickable(true);
    view_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    footer_ = new FooterLine(this);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(view_);
    lay->addWidget(footer_);

    connect(view_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            guard([this](int section) { model_->headerClicked(section); }));
    view_->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view_->horizontalHeader(), &QWidget::customContextMenuRequested, this,
            guard([this](const QPoint& p) {
                auto* header = view_->horizontalHeader();
                showFilterMenu(header->logicalIndexAt(p), header->mapToGlobal(p));
            }));
    connect(view_->horizontalHeader(), &QHeaderView::sectionResized, footer_,
            qOverload<>(&QWidget::update));
    connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, footer_,
            qOverload<>(&QWidget::update));
    connect(model_, &TDataSetModel::footerChanged, footer_, qOverload<>(&QWidget::update));
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        applyWidths();
        int r = model_->currentRow();
        if (r >= 0)
            view_->setCurrentIndex(model_->index(r, std::max(0, view_->currentIndex().column())));
    });
    // The view's current row and the query's current record follow each other.
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            guard([this](const QModelIndex& cur, const QModelIndex&) {
                if (cur.isValid()) model_->setCurrentRow(cur.row());
            }));
    // A loop of Next() calls moves the view once, when the event loop runs.
    connect(model_, &TDataSetModel::currentRowChanged, this, [this](int) {
        if (syncPending_) return;
        syncPending_ = true;
        QTimer::singleShot(0, this, [this] { syncCurrent(); });
    });
}

void TDBGrid::showFilterMenu(int column, const QPoint& globalPos) {
    if (model_->GridMode() || column < 0 || column >= model_->columnCount()) return;
    QMenu menu(this);
    QAction* all = menu.addAction(QStringLiteral("(Todos)"));
    menu.addSeparator();
    const QStringList chosen = model_->columnFilter(column);
    for (const QString& v : model_->distinctValues(column)) {
        QAction* a = menu.addAction(v.isEmpty() ? QStringLiteral("(Vazios)") : v);
        a->setData(v);
        a->setCheckable(true);
        a->setChecked(chosen.contains(v));
    }
    QAction* picked = menu.exec(globalPos);
    if (!picked) return;
    if (picked == all) {
        model_->setColumnFilter(column, {});
        return;
    }
    QStringList next = chosen;
    const QString v = picked->data().toString();
    if (next.contains(v))
        next.removeAll(v);
    else
        next << v;
    model_->setColumnFilter(column, next);
}

void TDBGrid::syncCurrent() {
    syncPending_ = false;
    const int row = model_->currentRow();
    if (row < 0 || view_->currentIndex().row() == row) return;
    view_->setCurrentIndex(model_->index(row, std::max(0, view_->currentIndex().column())));
}

void TDBGrid::setDataSet(TQuery* dataset) {
    model_->setDataSet(dataset);
    applyWidths();
}

void TDBGrid::applyWidths() {
    for (int c = 0; c < model_->columnCount(); ++c) {
        QVariant hint = model_->headerData(c, Qt::Horizontal, Qt::SizeHintRole);
        if (hint.isValid()) view_->setColumnWidth(c, hint.toSize().width());
    }
    footer_->update();
}

bool TDBGrid::FooterVisible() const {
    return !footer_->isHidden();
}
void TDBGrid::setFooterVisible(bool on) {
    footer_->setVisible(on);
}

void TDBGrid::setReadOnly(bool on) {
    readOnly_ = on;
    view_->setEditTriggers(on ? QAbstractItemView::NoEditTriggers
                              : QAbstractItemView::DoubleClicked |
                                    QAbstractItemView::EditKeyPressed |
                                    QAbstractItemView::AnyKeyPressed);
}

}  // namespace doca
