// The grid model and the data-aware controls over a real query, with real
// widgets on the offscreen platform.
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include "core/EventGuard.h"
#include "framework/DBControls.h"
#include "framework/DataSetModel.h"
#include "session/U_TAVRO.h"
#include "support/DbTest.h"

namespace doca::test {
namespace {

void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

void type(QWidget* w, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

class GridTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        sql(R"(CREATE TABLE item (id bigint PRIMARY KEY, product varchar(10), weight numeric(12,3),
                                  quantity integer, made timestamp(0), flag char(1), kind integer))");
        sql(R"(INSERT INTO item VALUES (1, 'A', 1.5, 2, '2026-01-02 00:00:00', 'S', 10),
                                       (2, 'B', 1234.25, 1, NULL, 'N', 20),
                                       (3, 'A', 10, 3, NULL, 'N', NULL),
                                       (4, 'C', 0.125, 4, NULL, 'S', 10))");
        sql("CREATE TABLE kind (code integer PRIMARY KEY, label varchar(20))");
        sql("INSERT INTO kind VALUES (10, 'Ten'), (20, 'Twenty')");
        upd.InsertSQL = {"INSERT INTO item (id, product, weight) VALUES (:ID, :PRODUCT, :WEIGHT)"};
        upd.ModifySQL = {
            "UPDATE item SET product = :PRODUCT, weight = :WEIGHT, made = :MADE, flag = :FLAG,",
            "       kind = :KIND WHERE id = :OLD_ID"};
        upd.DeleteSQL = {"DELETE FROM item WHERE id = :OLD_ID"};
        q = std::make_unique<TQuery>();
        q->SQL = QStringList{"SELECT id, product, weight, quantity, made, flag, kind FROM item",
                             "/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY id"};
        q->CachedUpdates = true;
        q->UpdateObject = &upd;
        q->Open();
    }
    void TearDown() override {
        window.reset();
        q.reset();
        DbTest::TearDown();
    }
    std::vector<TGridColumn> columns() {
        TGridColumn product{"Produto", "PRODUCT", 69};
        TGridColumn weight{"Peso", "WEIGHT", 58, ",0.000"};
        weight.Footer = FooterKind::Sum;
        weight.FooterFormat = "0.000";
        TGridColumn quantity{"Qtde", "QUANTITY", 40};
        quantity.Footer = FooterKind::Count;
        quantity.FooterFormat = "Total:,0";
        TGridColumn id{"Id", "ID", 30};
        id.Visible = false;
        return {id, product, weight, quantity};
    }
    QStringList column(const TDataSetModel& m, int c) {
        QStringList out;
        for (int r = 0; r < m.rowCount(); ++r) out << m.data(m.index(r, c)).toString();
        return out;
    }
    QWidget* showWindow() {
        window = std::make_unique<QWidget>();
        new QVBoxLayout(window.get());
        return window.get();
    }
    void activate() {
        window->show();
        QApplication::setActiveWindow(window.get());
        window->activateWindow();
        settle();
    }

    TUpdateSQL upd;
    std::unique_ptr<TQuery> q;
    std::unique_ptr<QWidget> window;
};

TEST_F(GridTest, ModelReadsThroughTheQuery) {
    TDataSetModel m(q.get());
    m.setColumns(columns());
    m.RowColor = [](TQuery& ds, int row) {
        return ds.ValueAt(row, "WEIGHT").toDouble() > 1000 ? QColor(Qt::red) : QColor();
    };
    ASSERT_EQ(m.columnCount(), 3);  // the hidden key is not shown
    EXPECT_EQ(m.rowCount(), 4);
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), "Peso");
    EXPECT_EQ(column(m, 1), (QStringList{"1,500", "1.234,250", "10,000", "0,125"}));
    EXPECT_EQ(m.data(m.index(1, 1), Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
              Qt::AlignRight);
    EXPECT_EQ(m.data(m.index(1, 0), Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::red));
    EXPECT_FALSE(m.data(m.index(0, 0), Qt::BackgroundRole).isValid());
    m.RowTextColor = [](TQuery& ds, int row) {
        return ds.ValueAt(row, "MADE").isNull() ? QColor(Qt::blue) : QColor(Qt::darkGreen);
    };
    EXPECT_EQ(m.data(m.index(0, 2), Qt::ForegroundRole).value<QBrush>().color(),
              QColor(Qt::darkGreen));
    EXPECT_EQ(m.data(m.index(1, 2), Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::blue));
    // The footer reads as the cells above it ("1.234,250"), thousands grouped.
    EXPECT_EQ(m.footerText(1), "1.245,875");
    EXPECT_EQ(m.footerText(2), "Total:4");
    EXPECT_EQ(m.footerText(0), "");

    // Rows added and removed in the query show at once, typed values included.
    q->Append();
    q->FieldByName("id").setAsInteger(5);
    q->FieldByName("weight").setAsFloat(1000);
    EXPECT_EQ(m.rowCount(), 5);
    EXPECT_EQ(m.data(m.index(4, 1)).toString(), "1.000,000");
    EXPECT_EQ(m.footerText(1), "2.245,875");
    q->Cancel();
    EXPECT_EQ(m.rowCount(), 4);
    // A row merged in from the server is added to the sum kept for the footer.
    EXPECT_EQ(m.footerText(1), "1.245,875");
    q->MergeRows(sql("SELECT 7::bigint AS id, 'D' AS product, 2.5::numeric AS weight"), "ID", 0);
    EXPECT_EQ(m.rowCount(), 5);
    EXPECT_EQ(m.footerText(1), "1.248,375");
    EXPECT_EQ(m.footerText(2), "Total:5");
    q->Refresh();
    EXPECT_EQ(m.footerText(1), "1.245,875");
    q->First();
    q->Delete();
    EXPECT_EQ(m.rowCount(), 3);
    EXPECT_EQ(m.footerText(2), "Total:3");
    q->CancelUpdates();
    EXPECT_EQ(m.rowCount(), 4);

    // An editable cell writes through the query into its cache.
    m.column(2).ReadOnly = false;  // by definition index: the hidden key is 0
    m.columnsChanged();
    EXPECT_TRUE(m.flags(m.index(2, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m.flags(m.index(2, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(m.setData(m.index(2, 1), 11.5));
    EXPECT_EQ(q->RecNo(), 3);
    EXPECT_TRUE(q->UpdatesPending());
    EXPECT_EQ(m.data(m.index(2, 1)).toString(), "11,500");
}

TEST_F(GridTest, FootersUseTheNumberFormatOfTheCells) {
    // Sum of the weights: 1245.875. Whatever the footer's own format, the
    // separators are the cells' ones; a format already grouped stays as it is.
    struct Case {
        QString displayFormat, footerFormat, expected;
    };
    const Case cases[] = {
        {",0.000", "0.000", "1.245,875"},
        {",0.00", "", "1.245,88"},                   // no footer format: the cells' one
        {"", "#,##0.0", "1.245,9"},                  // grouped already: not twice
        {"", "\"Soma 0\" 0.00", "Soma 0 1.245,88"},  // quoted text is not a pattern
        {"", "0.00;(0.00)", "1.245,88"},
        {"", "", "1245,875"},  // no format at all: the plain value
    };
    for (const Case& c : cases) {
        TGridColumn weight{"Peso", "WEIGHT", 58, c.displayFormat};
        weight.Footer = FooterKind::Sum;
        weight.FooterFormat = c.footerFormat;
        TDataSetModel m(q.get());
        m.setColumns({weight});
        EXPECT_EQ(m.footerText(0), c.expected)
            << c.displayFormat.toStdString() << " / " << c.footerFormat.toStdString();
    }
    // A negative total uses the format's second section, grouped the same way.
    sql("UPDATE item SET weight = -weight");
    q->Close();
    q->Open();
    TGridColumn weight{"Peso", "WEIGHT", 58};
    weight.Footer = FooterKind::Sum;
    weight.FooterFormat = "0.00;(0.00)";
    TDataSetModel m(q.get());
    m.setColumns({weight});
    EXPECT_EQ(m.footerText(0), "(1.245,88)");
}

// A column that names its codes shows, lists and filters the names, in the
// language of the moment: nothing of them is kept with the rows.
TEST_F(GridTest, AColumnNamesItsCodesWhenShown) {
    TDataSetModel m(q.get());
    QString sim = "Sim";
    TGridColumn flag{"Flag", "FLAG", 40};
    flag.Texto = [&sim](TQuery& ds, int row) {
        return ds.ValueAt(row, "FLAG").toString() == "S" ? sim : QString("Não");
    };
    m.setColumns({TGridColumn{"Produto", "PRODUCT", 69}, flag});
    EXPECT_EQ(column(m, 1), QStringList({"Sim", "Não", "Não", "Sim"}));
    EXPECT_EQ(m.distinctValues(1), QStringList({"Não", "Sim"}));
    m.setColumnFilter(1, {"Sim"});
    EXPECT_EQ(column(m, 0), QStringList({"A", "C"}));
    m.clearFilters();
    sim = "Yes";
    EXPECT_EQ(column(m, 1), QStringList({"Yes", "Não", "Não", "Yes"}));
}

TEST_F(GridTest, GridFollowsTheCurrentRecord) {
    auto* w = showWindow();
    auto* grid = new TDBGrid(w);
    w->layout()->addWidget(grid);
    grid->model()->setColumns(columns());
    grid->setDataSet(q.get());
    activate();
    EXPECT_EQ(grid->view()->columnWidth(0), 69);
    q->setRecNo(3);
    settle();  // the view follows once the event loop runs
    EXPECT_EQ(grid->view()->currentIndex().row(), 2);
    grid->view()->setCurrentIndex(grid->model()->index(1, 0));
    EXPECT_EQ(q->RecNo(), 2);
    EXPECT_EQ(q->FieldByName("product").AsString(), "B");
    EXPECT_EQ(grid->footerText(1), "1.245,875");
    q->Close();
    EXPECT_EQ(grid->model()->rowCount(), 0);
}

TEST_F(GridTest, HeaderClicksSortFilterAndGridMode) {
    TDataSetModel m(q.get());
    m.setColumns(columns());

    // Outside grid mode without a hook the model sorts its own rows; the
    // query keeps its order and the current record follows the model row.
    m.headerClicked(0);
    EXPECT_EQ(column(m, 0), (QStringList{"A", "A", "B", "C"}));
    m.headerClicked(1);
    EXPECT_EQ(column(m, 1), (QStringList{"0,125", "1,500", "10,000", "1.234,250"}));
    m.headerClicked(1);
    EXPECT_EQ(m.sortOrder(1), Qt::DescendingOrder);
    EXPECT_EQ(column(m, 1).first(), "1.234,250");
    m.setCurrentRow(3);
    EXPECT_EQ(q->FieldByName("id").AsInteger(), 4);
    EXPECT_EQ(m.currentRow(), 3);

    // Filters keep the rows whose text is among the chosen values.
    EXPECT_EQ(m.distinctValues(0), (QStringList{"A", "B", "C"}));
    m.setColumnFilter(0, {"A", "C"});
    EXPECT_EQ(m.rowCount(), 3);
    EXPECT_EQ(m.footerText(1), "11,625");
    m.setColumnFilter(0, {"A"});
    EXPECT_EQ(m.footerText(2), "Total:2");

    // Grid mode: the query's rows as they are; clicks go to the screen.
    QStringList clicked;
    m.OnGridModeHeaderClick = [&clicked](const TGridColumn& c) { clicked << c.FieldName; };
    m.setGridMode(true);
    EXPECT_FALSE(m.Filtered());
    EXPECT_EQ(m.rowCount(), 4);
    m.headerClicked(1);
    EXPECT_EQ(clicked, QStringList{"WEIGHT"});
    EXPECT_EQ(column(m, 0), (QStringList{"A", "B", "A", "C"}));
    m.setColumnFilter(0, {"A"});
    EXPECT_EQ(m.rowCount(), 4);

    // With a sort hook the screen rewrites the ORDER BY and reopens.
    m.setGridMode(false);
    std::vector<Qt::SortOrder> orders;
    m.OnSort = [&](const TGridColumn& c, Qt::SortOrder order) {
        orders.push_back(order);
        q->Close();
        while (q->SQL.size() > 2) q->SQL.removeLast();
        q->SQL << "/* Clausula ORDER BY */"
               << QString("ORDER BY \"%1\" %2")
                      .arg(c.FieldName.toLower(), order == Qt::AscendingOrder ? "ASC" : "DESC");
        q->Open();
    };
    m.headerClicked(2);
    m.headerClicked(2);
    EXPECT_EQ(orders, (std::vector<Qt::SortOrder>{Qt::AscendingOrder, Qt::DescendingOrder}));
    EXPECT_EQ(column(m, 1),
              (QStringList{"0,125", "10,000", "1,500", "1.234,250"}));  // quantity descending
}

TEST_F(GridTest, EditWritesOnExitAndRunsTheExitHandler) {
    auto* w = showWindow();
    auto* name = new TDBEdit(w);
    auto* weight = new TDBEdit(w);
    auto* other = new QLineEdit(w);
    w->layout()->addWidget(name);
    w->layout()->addWidget(weight);
    w->layout()->addWidget(other);
    name->bind(q.get(), "PRODUCT");
    weight->bind(q.get(), "WEIGHT");
    q->FieldByName("weight").DisplayFormat = ",0.000";
    activate();
    EXPECT_EQ(name->text(), "A");
    q->setRecNo(2);
    EXPECT_EQ(weight->text(), "1.234,250");

    QStringList seen;
    name->OnExit = [&](QWidget*) { seen << q->FieldByName("product").AsString(); };
    name->setFocus();
    settle();
    name->selectAll();
    type(name, "Z");
    EXPECT_EQ(q->State(), DataSetState::Edit);  // typing starts the edit
    EXPECT_EQ(q->FieldByName("product").AsString(), "B");
    other->setFocus();
    settle();
    EXPECT_EQ(seen, QStringList{"Z"});  // the handler sees the written field
    EXPECT_EQ(q->FieldByName("product").AsString(), "Z");

    // Another window taking the focus is no exit.
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(name, &away);
    EXPECT_EQ(seen.size(), 1);

    // A refusing exit handler keeps the focus in the control.
    name->OnExit = [](QWidget*) { throw Abort(); };
    name->setFocus();
    settle();
    other->setFocus();
    settle();
    EXPECT_TRUE(name->hasFocus());

    // A text that is no number is refused the same way, with a message.
    name->OnExit = nullptr;
    weight->setFocus();
    settle();
    weight->selectAll();
    type(weight, "x");
    other->setFocus();
    settle();
    EXPECT_TRUE(weight->hasFocus());
    EXPECT_FALSE(dialogs->seen().empty());

    // Posting writes a pending text first; cancelling reloads the controls.
    weight->selectAll();
    type(weight, "2,5");
    q->Post();
    EXPECT_DOUBLE_EQ(q->FieldByName("weight").AsFloat(), 2.5);
    q->CancelUpdates();
    EXPECT_EQ(name->text(), "B");
}

TEST_F(GridTest, DateLookupCheckAndText) {
    auto* w = showWindow();
    auto* made = new TDBDateEdit(w);
    auto* kind = new TDBLookupComboBox(w);
    auto* flag = new TDBCheckBox(w);
    auto* label = new TDBText(w);
    auto* other = new QLineEdit(w);
    for (QWidget* c : std::initializer_list<QWidget*>{made, kind, flag, label, other})
        w->layout()->addWidget(c);
    TQuery kinds;
    kinds.SQL = QStringList{"SELECT code, label FROM kind ORDER BY code"};
    kind->ListSource = &kinds;
    kind->KeyField = "CODE";
    kind->ListField = "LABEL";
    kind->reloadList();
    made->bind(q.get(), "MADE");
    kind->bind(q.get(), "KIND");
    flag->ValueChecked = "S";
    flag->ValueUnchecked = "N";
    flag->bind(q.get(), "FLAG");
    q->FieldByName("weight").DisplayFormat = ",0.000";
    label->bind(q.get(), "WEIGHT");
    activate();

    EXPECT_EQ(made->Date(), QDate(2026, 1, 2));
    EXPECT_EQ(kind->currentText(), "Ten");
    EXPECT_TRUE(flag->isChecked());
    EXPECT_EQ(label->text(), "1,500");
    q->setRecNo(3);
    EXPECT_TRUE(made->Date().isNull());
    EXPECT_EQ(kind->currentIndex(), -1);
    EXPECT_FALSE(flag->isChecked());
    EXPECT_EQ(label->text(), "10,000");

    // A date typed in, then emptied again: the field becomes null.
    made->setFocus();
    settle();
    made->home(false);
    type(made, "05062026");
    other->setFocus();
    settle();
    EXPECT_EQ(q->FieldByName("made").AsDateTime(), QDateTime(QDate(2026, 6, 5), QTime(0, 0)));
    made->setFocus();
    settle();
    made->selectAll();
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(made, &del);
    other->setFocus();
    settle();
    EXPECT_TRUE(q->FieldByName("made").IsNull());

    // The lookup writes the chosen key; the check box its values.
    kind->setCurrentIndex(1);
    emit kind->activated(1);
    EXPECT_EQ(q->FieldByName("kind").AsInteger(), 20);
    flag->click();
    EXPECT_EQ(q->FieldByName("flag").AsString(), "S");
    q->Post();
    q->ApplyUpdates();
    q->CommitUpdates();
    EXPECT_EQ(scalar("SELECT kind || flag || coalesce(made::text, '-') FROM item WHERE id = 3"),
              "20S-");
}

// What the display holds after rows go in at the top, as the dock's grid
// takes each box, is what a fresh paint of the window gives; and a row going
// in at the top of a view showing the top paints about itself, not the view.
TEST_F(GridTest, RowsGoingInAtTheTopShowAsAFreshPaintWould) {
    struct Pinturas : QObject {
        std::vector<QRegion> areas;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) areas.push_back(static_cast<QPaintEvent*>(e)->region());
            return false;
        }
    } pinturas;
    auto* w = showWindow();
    auto* grid = new TDBGrid(w);
    w->layout()->addWidget(grid);
    grid->model()->setColumns(columns());
    q->SQL = QStringList{"SELECT id, product, weight, quantity, made, flag, kind FROM item",
                         "ORDER BY id DESC"};
    q->Open();
    grid->setDataSet(q.get());
    w->resize(420, 260);
    activate();
    grid->view()->viewport()->installEventFilter(&pinturas);
    const int alturaLinha = grid->view()->verticalHeader()->defaultSectionSize();
    auto naTela = [&] {
        settle();
        return QGuiApplication::primaryScreen()->grabWindow(w->winId()).toImage().convertToFormat(
            QImage::Format_RGB32);
    };
    // Where the display and a fresh paint differ, if they do.
    auto igual = [&]() -> testing::AssertionResult {
        const QImage tela = naTela();
        const QImage nova = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (tela.size() != nova.size()) return testing::AssertionFailure() << "sizes differ";
        QRect diferenca;
        for (int y = 0; y < tela.height(); ++y)
            for (int x = 0; x < tela.width(); ++x)
                if (tela.pixel(x, y) != nova.pixel(x, y)) diferenca |= QRect(x, y, 1, 1);
        if (diferenca.isNull()) return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << "the display differs from a fresh paint in " << diferenca.x() << ","
               << diferenca.y() << " " << diferenca.width() << "x" << diferenca.height();
    };
    auto entra = [&](int id) {
        sql("INSERT INTO item VALUES (:id, 'N', :peso, 1, NULL, 'S', 10)", {{"id", id}, {"peso", id + 0.5}});
        const pq::Result r = sql(
            "SELECT id, product, weight, quantity, made, flag, kind FROM item WHERE id = :id",
            {{"id", id}});
        ASSERT_EQ(q->MergeRows(r, "ID", 0), 1);
    };

    // Enough rows for the scroll bar to come and its slider to shrink with
    // each one; the current row follows the new one.
    for (int id = 100; id < 120; ++id) {
        pinturas.areas.clear();
        entra(id);
        settle();
        const std::vector<QRegion> areas = pinturas.areas;  // before the check paints it all
        ASSERT_TRUE(igual()) << "after row " << id;
        EXPECT_EQ(grid->view()->currentIndex().row(), 0);
        if (grid->view()->verticalScrollBar()->isVisible() && id > 110) {
            ASSERT_FALSE(areas.empty());
            int altura = 0;
            for (const QRegion& a : areas)
                for (const QRect& r : a) altura += r.height();
            EXPECT_LE(altura, 2 * alturaLinha) << "row " << id << " painted the view again";
        }
    }
    // Scrolled away from the top, a new row moves what is shown as usual.
    grid->view()->verticalScrollBar()->setValue(3);
    naTela();
    entra(200);
    EXPECT_TRUE(igual());
    grid->view()->verticalScrollBar()->setValue(0);
    entra(201);
    EXPECT_TRUE(igual());
    // Two rows in one go, then a row changed and one taken away.
    entra(202);
    entra(203);
    EXPECT_TRUE(igual());
    q->setRecNo(2);
    q->Edit();
    q->FieldByName("product").setValue(QString("Z"));
    q->Post();
    EXPECT_TRUE(igual());
    q->Delete();
    EXPECT_TRUE(igual());
}

}  // namespace
}  // namespace doca::test
