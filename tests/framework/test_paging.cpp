// A query read a page at a time: the first page at Open, the rest between
// events, against a real database and a real grid model.
#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <functional>
#include <set>

#include "framework/DataSet.h"
#include "framework/DataSetModel.h"
#include "support/DbTest.h"

namespace doca::test {
namespace {

constexpr int kRows = 1000;

class Paging : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        sql("CREATE TABLE part (id int PRIMARY KEY, grp int NOT NULL, qty numeric(10,2))");
        sql("INSERT INTO part SELECT g, g % 3, g / 100.0 FROM generate_series(1, " +
            std::to_string(kRows) + ") g");
        upd.ModifySQL = {"UPDATE part SET qty = :QTY WHERE id = :OLD_ID"};
        upd.InsertSQL = {"INSERT INTO part VALUES (:ID, :GRP, :QTY)"};
        q = std::make_unique<TQuery>();
        // Wrapped, as the lists wrap theirs for the filter screen.
        q->SQL = QStringList{"SELECT * FROM (", "SELECT id, grp, qty FROM part",
                             " WHERE grp = ANY(:grps)) p"};
        q->ParamByName("grps").setValue("{0,1,2}");
        q->CachedUpdates = true;
        q->UpdateObject = &upd;
        q->Paging.PageSize = 10;
        q->Paging.MaxPageSize = 40;
        q->Paging.SlowPageMs = 1000000;  // pages grow whatever the machine's load
        q->Paging.KeyField = "id";
        model = std::make_unique<TDataSetModel>(q.get());
    }
    void TearDown() override {
        model.reset();
        q.reset();
        DbTest::TearDown();
    }
    // Handles events until every page is in (or 10 s went by).
    void drain() {
        QElapsedTimer t;
        t.start();
        while (q->Fetching() && t.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        ASSERT_FALSE(q->Fetching());
    }
    std::vector<int> ids() {
        std::vector<int> out;
        for (int r = 0; r < q->RecordCount(); ++r) out.push_back(q->ValueAt(r, 0).toInt());
        return out;
    }
    // What the server lists, newest key first.
    std::vector<int> serverIds(const std::string& where = "true") {
        std::vector<int> out;
        pq::Result r = sql("SELECT id FROM part WHERE " + where + " ORDER BY id DESC");
        for (int i = 0; i < r.rows(); ++i) out.push_back(r.value(i, 0).toInt());
        return out;
    }

    TUpdateSQL upd;
    std::unique_ptr<TQuery> q;
    std::unique_ptr<TDataSetModel> model;
};

TEST_F(Paging, FirstPageAtOpenThenEveryRowInKeyOrderOnce) {
    QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
    q->Open();
    EXPECT_EQ(q->RecordCount(), 10);
    EXPECT_EQ(model->rowCount(), 10);
    EXPECT_TRUE(q->Fetching());
    EXPECT_EQ(q->ValueAt(0, 0).toInt(), kRows);
    EXPECT_EQ(resets.count(), 1);

    drain();
    EXPECT_EQ(ids(), serverIds());  // descending, none doubled, none missing
    EXPECT_EQ(model->rowCount(), kRows);
    EXPECT_EQ(resets.count(), 1) << "pages come in as insertions, not resets";
    // One insertion per page, pages growing to their cap.
    ASSERT_GE(inserted.count(), 3);
    auto size = [&](int i) {
        return inserted[i][2].toInt() - inserted[i][1].toInt() + 1;
    };
    EXPECT_EQ(inserted[0][1].toInt(), 10);
    EXPECT_EQ(size(0), 20);
    EXPECT_EQ(size(1), 40);
    EXPECT_EQ(size(2), 40);
    // A slow page makes the next one smaller.
    q->Close();
    q->Paging.SlowPageMs = -1;  // every page is slow
    inserted.clear();
    q->Open();
    drain();
    ASSERT_GE(inserted.count(), 2);
    EXPECT_EQ(size(0), 20);
    EXPECT_EQ(size(1), 10);
    EXPECT_EQ(ids(), serverIds());
    // The current record stayed where it was.
    EXPECT_EQ(q->RecNo(), 1);
}

TEST_F(Paging, CloseOrReopenMidwayStopsTheOldPages) {
    q->Open();
    ASSERT_TRUE(q->Fetching());
    q->Close();
    EXPECT_FALSE(q->Fetching());
    QApplication::processEvents();
    EXPECT_FALSE(q->Active());
    EXPECT_EQ(model->rowCount(), 0);

    // Reopened with another filter before the first open's pages came in.
    q->Open();
    ASSERT_TRUE(q->FetchNextPage());
    q->Close();
    q->ParamByName("grps").setValue("{1}");
    q->Open();
    drain();
    EXPECT_EQ(ids(), serverIds("grp = 1"));
    EXPECT_EQ(model->rowCount(), int(serverIds("grp = 1").size()));

    // A query destroyed with a page pending leaves nothing behind.
    q->ParamByName("grps").setValue("{0,1,2}");
    q->Close();
    q->Open();
    ASSERT_TRUE(q->Fetching());
    model.reset();
    q.reset();
    QApplication::processEvents();
}

TEST_F(Paging, OperationsThatNeedLaterRowsReadThemFirst) {
    struct Case {
        const char* what;
        std::function<void(TQuery&)> run;
        int id;  // the current record after it
    };
    const std::vector<Case> cases{
        {"Locate a row of the last page", [](TQuery& t) { EXPECT_TRUE(t.Locate("ID", 3)); }, 3},
        {"Locate a row that is not there", [](TQuery& t) { EXPECT_FALSE(t.Locate("ID", -5)); },
         kRows},
        {"Last", [](TQuery& t) { t.Last(); }, 1},
        {"RecNo past the rows read", [](TQuery& t) { t.setRecNo(500); }, kRows - 499},
        {"MoveBy past the rows read", [](TQuery& t) { t.MoveBy(60); }, kRows - 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        q->Close();
        q->Open();
        ASSERT_EQ(q->RecordCount(), 10);
        c.run(*q);
        EXPECT_EQ(q->FieldByName("ID").AsInteger(), c.id);
        EXPECT_EQ(model->rowCount(), q->RecordCount());
        drain();
        EXPECT_EQ(ids(), serverIds());
    }
    // A walk with Next to Eof sees every row once.
    q->Close();
    q->Open();
    std::vector<int> walked;
    for (q->First(); !q->Eof(); q->Next()) walked.push_back(int(q->FieldByName("ID").AsInteger()));
    EXPECT_EQ(walked, serverIds());
}

TEST_F(Paging, RefreshKeepsARecordOfALaterPage) {
    q->Open();
    drain();
    ASSERT_TRUE(q->Locate("ID", 640));  // row 361, on a later page
    sql("UPDATE part SET qty = 99 WHERE id = 640");
    sql("INSERT INTO part VALUES (5000, 0, 1)");
    q->Refresh();
    EXPECT_EQ(q->FieldByName("ID").AsInteger(), 640);
    EXPECT_EQ(q->FieldByName("QTY").AsFloat(), 99);
    EXPECT_EQ(q->RecNo(), 362);  // the new row came in first
    EXPECT_TRUE(q->Fetching());
    EXPECT_EQ(model->rowCount(), q->RecordCount());
    drain();
    EXPECT_EQ(ids(), serverIds());
    EXPECT_EQ(q->FieldByName("ID").AsInteger(), 640);

    // A record gone from the server leaves the current record at its place.
    ASSERT_TRUE(q->Locate("ID", 300));
    const int place = q->RecNo();
    sql("DELETE FROM part WHERE id = 300");
    q->Refresh();
    EXPECT_EQ(q->RecNo(), std::min(place, q->RecordCount()));
}

TEST_F(Paging, CachedChangesOutliveThePagesThatComeAfter) {
    q->Open();
    q->Edit();
    q->FieldByName("QTY").setValue(7);
    q->Post();
    q->Append();
    q->FieldByName("ID").setValue(-1);
    q->FieldByName("GRP").setValue(0);
    q->Post();
    drain();
    std::vector<int> all = ids();
    EXPECT_EQ(all.size(), size_t(kRows + 1));
    EXPECT_EQ(std::set<int>(all.begin(), all.end()).size(), all.size());
    EXPECT_EQ(q->ValueAt(0, 2).toDouble(), 7);

    // Cancelling restores the rows as read, the later pages included.
    q->CancelUpdates();
    EXPECT_EQ(ids(), serverIds());
    EXPECT_EQ(model->rowCount(), kRows);

    // Applied, the inserted row is written once.
    q->Append();
    q->FieldByName("ID").setValue(-2);
    q->FieldByName("GRP").setValue(0);
    q->Post();
    q->ApplyUpdates();
    q->CommitUpdates();
    EXPECT_EQ(scalar("SELECT count(*) FROM part WHERE id = -2"), "1");
}

TEST_F(Paging, FootersCountAndSumRowsNotReadYet) {
    std::vector<TGridColumn> cols{TGridColumn("Id", "ID"), TGridColumn("Qty", "QTY")};
    cols[0].Footer = FooterKind::Count;
    cols[1].Footer = FooterKind::Sum;
    model->setColumns(cols);
    q->Open();
    ASSERT_TRUE(q->Fetching());
    const double total = scalar("SELECT sum(qty) FROM part").toDouble();
    EXPECT_EQ(model->footerValue(0).toInt(), kRows);
    EXPECT_NEAR(model->footerValue(1).toDouble(), total, 1e-6);
    // A change held in the cache counts as it is now.
    q->Edit();
    q->FieldByName("QTY").setValue(q->FieldByName("QTY").AsFloat() + 100);
    q->Post();
    EXPECT_NEAR(model->footerValue(1).toDouble(), total + 100, 1e-6);
    drain();
    EXPECT_EQ(model->footerValue(0).toInt(), kRows);
    EXPECT_NEAR(model->footerValue(1).toDouble(), total + 100, 1e-6);
}

TEST_F(Paging, OwnOrderOrGridSortReadsEverything) {
    // A statement that orders its own rows is read whole, in its order.
    q->SQL << "/* Clausula WHERE */" << "/* Clausula ORDER BY */" << "ORDER BY \"id\" ASC";
    q->Open();
    EXPECT_FALSE(q->Fetching());
    EXPECT_EQ(q->RecordCount(), kRows);
    EXPECT_EQ(q->ValueAt(0, 0).toInt(), 1);
    // An ORDER BY inside the statement (or a comment) does not count.
    q->Close();
    q->SQL = QStringList{"SELECT * FROM (", "SELECT id, grp, qty FROM part",
                         " WHERE grp = ANY(:grps) ORDER BY qty) p -- ORDER BY id"};
    q->Open();
    EXPECT_TRUE(q->Fetching());
    EXPECT_EQ(q->RecordCount(), 10);

    // The grid's own sort and filters need every row.
    model->headerClicked(0);
    EXPECT_FALSE(q->Fetching());
    EXPECT_EQ(model->rowCount(), kRows);
    EXPECT_EQ(q->ValueAt(model->toDataRow(0), 0).toInt(), 1);
    q->Close();
    q->Open();  // reopened while sorted: read whole again
    EXPECT_FALSE(q->Fetching());
    EXPECT_EQ(model->rowCount(), kRows);
}

TEST_F(Paging, OffReadsEverythingAtOpenAsBefore) {
    q->Paging.PageSize = 0;
    q->SQL << "ORDER BY id";  // the statement's own order, not the key's
    QSignalSpy appended(q.get(), &TQuery::rowsAppended);
    q->Open();
    EXPECT_FALSE(q->Fetching());
    EXPECT_EQ(q->RecordCount(), kRows);
    EXPECT_EQ(q->ValueAt(0, 0).toInt(), 1);
    q->Append();
    q->FieldByName("ID").setValue(-1);
    q->FieldByName("GRP").setValue(0);
    q->Post();
    EXPECT_EQ(q->GetBookmark(), kRows);  // new rows follow the rows read, as always
    QApplication::processEvents();
    EXPECT_EQ(appended.count(), 0);
    EXPECT_FALSE(q->FetchNextPage());
    q->Refresh();
    EXPECT_EQ(q->RecordCount(), kRows);
}

}  // namespace
}  // namespace doca::test
