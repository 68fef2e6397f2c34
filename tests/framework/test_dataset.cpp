// The query object against a real database: reading, navigation, editing
// states and their events, cached updates and the helpers built on them.
#include "core/Error.h"
#include "core/EventGuard.h"
#include "framework/DataSet.h"
#include "support/DbTest.h"

namespace doca::test {
namespace {

// Runs a query object against a small table that SetUp creates with three rows. An edit goes from
// a field to the query's own rows on Post, to the table through one of the three SQL statements on
// ApplyUpdates, and stops being pending on CommitUpdates; RevertRecord and CancelUpdates undo it
// before that. The tests therefore compare two views: names() gives the rows the query holds,
// table() what the database stores. Some tests turn the cache off or build a query of their own,
// and the last one checks number and date formatting without a database.
class DataSetTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        sql(R"(CREATE TABLE box (id bigint PRIMARY KEY, name varchar(30) NOT NULL, weight numeric(12,3),
                                 made timestamp(0), photo bytea))");
        // The rows differ on purpose: row 1 has a time of midnight, row 2 a full time and a weight
        // above a thousand, row 3 nulls in every column that allows them. The formatting, locating
        // and null checks below depend on these exact values.
        sql(R"(INSERT INTO box VALUES (1, 'one', 1.5, '2026-03-04 00:00:00', NULL),
                                      (2, 'two', 1234.25, '2026-03-05 10:20:30', NULL),
                                      (3, 'three', NULL, NULL, NULL))");
        upd.InsertSQL = {"INSERT INTO box (id, name, weight) VALUES (:ID, :NAME, :WEIGHT)"};
        // The plain parameters take the new values and OLD_ID the key as it was before the edit.
        // Changing id 1 to 10 thus runs SET id = 10 WHERE id = 1; with the new key in the
        // condition no row would match.
        upd.ModifySQL = {"UPDATE box SET id = :ID, name = :NAME, weight = :WEIGHT",
                         " WHERE id = :OLD_ID"};
        upd.DeleteSQL = {"DELETE FROM box WHERE id = :OLD_ID"};
        q = std::make_unique<TQuery>();
        q->SQL = QStringList{"SELECT id, name, weight, made, photo", "  FROM box",
                             " WHERE id >= :first", " ORDER BY id"};
        // The lower bound decides how many rows a test sees: 1 shows all three, 2 shows two, and
        // 100 gives an empty result.
        q->ParamByName("first").setAsInteger(1);
        q->CachedUpdates = true;
        q->UpdateObject = &upd;
    }
    void TearDown() override {
        // Destroys the query while what the base class set up still stands. Left to the member's
        // own destructor, it would live until after DbTest::TearDown.
        q.reset();
        DbTest::TearDown();
    }
    // Reads the loaded rows by index, without navigating. Column 1 is name only because the SELECT
    // lists it second, so changing the column order in SetUp breaks this helper.
    QStringList names() {
        QStringList out;
        for (int r = 0; r < q->RecordCount(); ++r) out << q->ValueAt(r, 1).toString();
        return out;
    }
    // Reads the table by SQL, past the query's cache, so pending edits do not appear. The weight
    // prints with the three decimals of its column and a null as a dash: row 1 gives 1:one:1.500
    // and row 3 gives 3:three:-.
    QString table() {
        return scalar(
            "SELECT string_agg(id || ':' || name || ':' || coalesce(weight::text, '-'), ',' ORDER "
            "BY id)"
            " FROM box");
    }

    // Declared before q because q keeps a pointer to it: members are destroyed in reverse order,
    // so the query goes first.
    TUpdateSQL upd;
    std::unique_ptr<TQuery> q;
};

TEST_F(DataSetTest, ReadsNavigatesAndLocates) {
    q->ParamByName("FIRST").setAsInteger(2);  // names are case-insensitive
    q->Open();
    EXPECT_EQ(q->RecordCount(), 2);
    q->Close();
    q->ParamByName("first").setAsInteger(1);
    q->Open();
    ASSERT_EQ(q->RecordCount(), 3);
    EXPECT_EQ(q->RecNo(), 1);
    EXPECT_TRUE(q->Bof());
    QStringList seen;
    // Eof becomes true only when Next finds no further row, so the third record is still read
    // inside the loop. The failed Next leaves the record number at 3.
    while (!q->Eof()) {
        seen << q->FieldByName("name").AsString();
        q->Next();
    }
    EXPECT_EQ(seen, (QStringList{"one", "two", "three"}));
    EXPECT_EQ(q->RecNo(), 3);

    q->First();
    // The reference stays valid while the query moves and reads whichever record is current: 1.5
    // on the first row, 1234.25 on the second, null on the third.
    TField& w = q->FieldByName("WEIGHT");
    EXPECT_DOUBLE_EQ(w.AsFloat(), 1.5);
    EXPECT_EQ(w.AsString(), "1,5");
    // A time of midnight is left out of the text, so row 1 shows the date alone, while row 2 below
    // also shows 10:20:30.
    EXPECT_EQ(q->FieldByName("made").AsString(), "04/03/2026");
    q->Next();
    // In the format the comma asks for thousands separators and the point marks the decimals; the
    // output uses the opposite signs. 1234.25 becomes 1.234,250.
    w.DisplayFormat = ",0.000";
    EXPECT_EQ(w.Text(), "1.234,250");
    EXPECT_EQ(q->FieldByName("made").AsString(), "05/03/2026 10:20:30");
    EXPECT_EQ(q->FieldByName("id").AsInteger(), 2);
    q->Next();
    EXPECT_TRUE(w.IsNull());
    EXPECT_EQ(w.Text(), "");
    EXPECT_FALSE(q->Eof());
    q->Next();
    EXPECT_TRUE(q->Eof());

    EXPECT_TRUE(q->Locate("name", "TWO", loCaseInsensitive));
    EXPECT_EQ(q->RecNo(), 2);
    // Several key fields are separated by semicolons and their values follow in the same order;
    // both have to match.
    EXPECT_TRUE(q->Locate("id;name", QVariantList{3, "three"}));
    EXPECT_EQ(q->RecNo(), 3);
    // The search covers rows before the current one as well: it starts on record 3 and finds "one"
    // on record 1 by its first letters.
    EXPECT_TRUE(q->Locate("name", "on", loPartialKey));
    EXPECT_EQ(q->RecNo(), 1);
    // A search without a match returns false and leaves the current record where it was.
    EXPECT_FALSE(q->Locate("name", "four"));
    EXPECT_EQ(q->RecNo(), 1);

    auto mark = q->GetBookmark();
    q->Last();
    q->GotoBookmark(mark);
    EXPECT_EQ(q->FieldByName("id").AsInteger(), 1);

    // Settings of a field survive a reopen.
    q->Close();
    q->Open();
    EXPECT_EQ(q->FieldByName("weight").DisplayFormat, ",0.000");
    EXPECT_THROW(q->FieldByName("nope"), Error);
    EXPECT_THROW(q->ParamByName("nope"), Error);
}

TEST_F(DataSetTest, EventsFireInOrder) {
    QStringList log;
    // Builds a handler that only appends its event's name. The name is kept as a pointer, which
    // works because the callers pass string literals.
    auto rec = [&log](const char* name) { return [&log, name](TQuery&) { log << name; }; };
    q->BeforeOpen = rec("BeforeOpen");
    q->AfterOpen = rec("AfterOpen");
    q->BeforeClose = rec("BeforeClose");
    q->AfterClose = rec("AfterClose");
    q->BeforeInsert = rec("BeforeInsert");
    // Besides logging, this handler fills a field. The write must be accepted although Append was
    // called in the browse state, and it gives the new record the id 9.
    q->OnNewRecord = [&log](TQuery& ds) {
        log << "OnNewRecord";
        ds.FieldByName("id").setAsInteger(9);
    };
    q->AfterInsert = rec("AfterInsert");
    q->BeforeEdit = rec("BeforeEdit");
    q->AfterEdit = rec("AfterEdit");
    q->BeforePost = rec("BeforePost");
    q->AfterPost = rec("AfterPost");
    q->BeforeCancel = rec("BeforeCancel");
    q->AfterCancel = rec("AfterCancel");
    q->BeforeDelete = rec("BeforeDelete");
    q->AfterDelete = rec("AfterDelete");
    q->BeforeScroll = rec("BeforeScroll");
    q->AfterScroll = rec("AfterScroll");

    // One action and the complete list of events it must fire, in order; a missing, extra or
    // misplaced event fails the step.
    struct Step {
        const char* what;
        std::function<void()> run;
        QStringList expected;
    };
    // The steps form a chain, each starting from the state the one before left. The record
    // appended and posted is the one then edited, cancelled and deleted, so moving or removing a
    // step changes what the later ones act on.
    std::vector<Step> steps = {
        {"open", [&] { q->Open(); }, {"BeforeOpen", "AfterOpen", "AfterScroll"}},
        {"next", [&] { q->Next(); }, {"BeforeScroll", "AfterScroll"}},
        {"append",
         [&] { q->Append(); },
         {"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll"}},
        {"post",
         [&] {
             q->FieldByName("name").setAsString("nine");
             q->Post();
         },
         {"BeforePost", "AfterPost"}},
        {"edit", [&] { q->Edit(); }, {"BeforeEdit", "AfterEdit"}},
        {"cancel", [&] { q->Cancel(); }, {"BeforeCancel", "AfterCancel"}},
        {"delete",
         [&] { q->Delete(); },
         {"BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"}},
        // Scrolling away from a changed record posts it first.
        {"edit and scroll",
         [&] {
             q->First();
             // Drops the scroll events fired by First, so that the expected list can start at
             // BeforeEdit.
             log.clear();
             q->Edit();
             q->FieldByName("name").setAsString("uno");
             q->Next();
         },
         {"BeforeEdit", "AfterEdit", "BeforePost", "AfterPost", "BeforeScroll", "AfterScroll"}},
        {"close", [&] { q->Close(); }, {"BeforeClose", "AfterClose"}},
    };
    for (auto& s : steps) {
        log.clear();
        s.run();
        EXPECT_EQ(log, s.expected) << s.what;
    }
}

TEST_F(DataSetTest, StatesGuardWrites) {
    q->Open();
    int states = 0;
    QObject::connect(q.get(), &TQuery::stateChanged, [&states] { ++states; });
    EXPECT_EQ(q->State(), DataSetState::Browse);
    EXPECT_THROW(q->FieldByName("name").setAsString("x"), Error);  // browsing
    q->Edit();
    EXPECT_EQ(q->State(), DataSetState::Edit);
    EXPECT_THROW(q->FieldByName("id").setAsString("abc"), Error);  // not a number
    EXPECT_THROW(q->FieldByName("id").setAsString("1,5"), Error);  // not a whole number
    // Typed numbers use the point for thousands and the comma for decimals, so this text means
    // 1234.5. The old value stays at 1.5 while the edit is open.
    q->FieldByName("weight").setAsString("1.234,5");
    EXPECT_DOUBLE_EQ(q->FieldByName("weight").AsFloat(), 1234.5);
    EXPECT_DOUBLE_EQ(q->FieldByName("weight").OldValue().toDouble(), 1.5);
    // Empty text stores null in a date field instead of being refused as an invalid date.
    q->FieldByName("made").setAsString("");
    EXPECT_TRUE(q->FieldByName("made").IsNull());
    q->Cancel();
    EXPECT_DOUBLE_EQ(q->FieldByName("weight").AsFloat(), 1.5);
    EXPECT_FALSE(q->FieldByName("made").IsNull());
    // The two changes are entering the edit state and leaving it by Cancel. The refused writes in
    // between changed no state, and Open ran before the counter was connected.
    EXPECT_EQ(states, 2);

    // A new record refused by its initialiser does not stay behind.
    q->OnNewRecord = [](TQuery&) { throw Abort(); };
    // The exception reaches the caller of Append, but the query has first taken the new row away:
    // it is browsing again with its three records.
    EXPECT_THROW(q->Append(), Abort);
    EXPECT_EQ(q->State(), DataSetState::Browse);
    EXPECT_EQ(q->RecordCount(), 3);
    // Must be removed, or the insert that Edit starts below would be aborted as well.
    q->OnNewRecord = nullptr;

    // Edit on an empty query inserts.
    q->Close();
    q->ParamByName("first").setAsInteger(100);
    q->Open();
    q->Edit();
    EXPECT_EQ(q->State(), DataSetState::Insert);
    q->FieldByName("name").Required = true;
    // The name was never filled, so the required check refuses the post. The record stays in the
    // insert state, where the value can still be supplied.
    EXPECT_THROW(q->Post(), Error);
    EXPECT_EQ(q->State(), DataSetState::Insert);
}

TEST_F(DataSetTest, AppliesCachedChangesWithOldValues) {
    q->Open();
    // Modify the key itself: the statement finds the row by its old key.
    q->Edit();
    q->FieldByName("id").setAsInteger(10);
    q->FieldByName("name").setAsString("ten");
    q->Post();
    // Moves to the row with id 3, which is then deleted. Together with the changed key and the
    // appended row, the cache now holds one change of each kind.
    q->Last();
    q->Delete();
    q->Append();
    q->FieldByName("id").setAsInteger(4);
    q->FieldByName("name").setAsString("four");
    q->FieldByName("weight").setAsFloat(2.125);
    q->Post();
    EXPECT_TRUE(q->UpdatesPending());
    EXPECT_EQ(table(), "1:one:1.500,2:two:1234.250,3:three:-");  // nothing written yet

    q->ApplyUpdates();
    EXPECT_EQ(table(), "2:two:1234.250,4:four:2.125,10:ten:1.500");
    EXPECT_TRUE(q->UpdatesPending());  // until committed
    q->CommitUpdates();
    EXPECT_FALSE(q->UpdatesPending());
    // Committing does not read the rows again: "ten" keeps first place although its id is now 10
    // and the SELECT orders by id.
    EXPECT_EQ(names(), (QStringList{"ten", "two", "four"}));
    q->First();
    EXPECT_EQ(q->FieldByName("id").OldValue().toLongLong(),
              10);  // committed values are the new old ones

    // A second round works from the committed values.
    q->Edit();
    // This update has to look for id 10. Had the commit kept the original key as the old value,
    // the statement would search for id 1 and find nothing.
    q->FieldByName("name").setAsString("TEN");
    q->Post();
    q->ApplyUpdates();
    q->CommitUpdates();
    EXPECT_EQ(scalar("SELECT name FROM box WHERE id = 10"), "TEN");

    // An inserted record deleted before applying never reaches the table.
    q->Append();
    q->FieldByName("id").setAsInteger(5);
    q->FieldByName("name").setAsString("five");
    q->Post();
    // The appended record is still current after Post, so this deletes it. Insertion and deletion
    // cancel out and leave nothing to apply.
    q->Delete();
    EXPECT_FALSE(q->UpdatesPending());
}

TEST_F(DataSetTest, CancelUpdatesRestoresRows) {
    q->Open();
    q->setRecNo(2);
    q->Edit();
    q->FieldByName("name").setAsString("changed");
    q->Post();
    q->First();
    q->Delete();
    // The new row goes in at the current position. With "one" deleted the current record is
    // "changed", so "seven" lands ahead of it.
    q->Insert();
    q->FieldByName("id").setAsInteger(7);
    q->FieldByName("name").setAsString("seven");
    q->Post();
    EXPECT_EQ(names(), (QStringList{"seven", "changed", "three"}));
    q->setRecNo(2);
    // Undoes the rename of record 2 only. The deletion of "one" and the insertion of "seven"
    // remain, which is why updates are still pending.
    q->RevertRecord();  // this record alone
    EXPECT_EQ(names(), (QStringList{"seven", "two", "three"}));
    EXPECT_TRUE(q->UpdatesPending());
    int reset = 0;
    QObject::connect(q.get(), &TQuery::rowsReset, [&reset] { ++reset; });
    // Two changes are undone here, one deletion and one insertion, yet listeners must receive a
    // single reset signal rather than one for each row.
    q->CancelUpdates();
    EXPECT_EQ(reset, 1);
    EXPECT_FALSE(q->UpdatesPending());
    EXPECT_EQ(names(), (QStringList{"one", "two", "three"}));
    EXPECT_EQ(table(), "1:one:1.500,2:two:1234.250,3:three:-");
}

TEST_F(DataSetTest, FailingApplyKeepsTheCache) {
    q->Open();
    q->Edit();
    q->FieldByName("name").setAsString("uno");
    q->Post();
    q->Append();
    q->FieldByName("id").setAsInteger(2);  // duplicate key: the second statement fails
    q->FieldByName("name").setAsString("dup");
    q->Post();

    // The first pass leaves the transaction to ApplyUpdates, which must undo its own work. The
    // second runs inside a transaction opened here, which the test rolls back itself. The cache
    // has to survive both in the same condition, so the second pass starts with the same two
    // changes.
    for (bool callerTransaction : {false, true}) {
        SCOPED_TRACE(callerTransaction);
        std::optional<pq::Transaction> tx;
        if (callerTransaction) tx.emplace(conn);
        try {
            q->ApplyUpdates();
            FAIL() << "apply succeeded";
        } catch (const pq::DbError& e) {
            // 23505 is PostgreSQL's code for a unique violation. The driver's error arrives
            // unchanged, so callers can still tell the cause.
            EXPECT_EQ(e.sqlstate(), "23505");
        }
        if (tx) tx->rollback();
        EXPECT_FALSE(conn.inTransaction());
        EXPECT_TRUE(q->UpdatesPending());
        EXPECT_EQ(names(), (QStringList{"uno", "two", "three", "dup"}));
        EXPECT_EQ(table(),
                  "1:one:1.500,2:two:1234.250,3:three:-");  // the first statement was undone too
    }

    // Fixed in the cache, the same changes apply.
    q->Last();
    q->Edit();
    // The record was never written, so giving it a new id leaves it an insertion: the table gets a
    // new row 8 and row 2 stays untouched.
    q->FieldByName("id").setAsInteger(8);
    q->Post();
    q->ApplyUpdates();
    q->CommitUpdates();
    EXPECT_EQ(table(), "1:uno:1.500,2:two:1234.250,3:three:-,8:dup:-");
}

// Two terminals on one row: what another session changed or deleted since
// this query read the row is never overwritten, and a row another session
// holds locked is refused after the time limit instead of freezing.
TEST_F(DataSetTest, RowsChangedElsewhereAreNeverOverwritten) {
    // Reads the row by its old key and locks it before the write, so its stored values can be
    // compared with those the query read. The columns listed here are the ones whose changes
    // elsewhere can be noticed.
    upd.LockSQL = {"SELECT id, name, weight FROM box WHERE id = :OLD_ID FOR NO KEY UPDATE"};
    upd.LockTimeoutMs = 300;
    PGconn* outro = db->connect();
    // Takes the record's position, counted from 1, and posts a new name to the cache; writing it
    // is left to the caller.
    const auto edita = [&](int recNo, const QString& name) {
        q->setRecNo(recNo);
        q->Edit();
        q->FieldByName("name").setAsString(name);
        q->Post();
    };
    q->Open();

    // Unchanged elsewhere: the change is written.
    edita(1, "uno");
    q->ApplyUpdates();
    q->CommitUpdates();
    EXPECT_EQ(table(), "1:uno:1.500,2:two:1234.250,3:three:-");

    // Its own committed change does not count as another user's.
    edita(1, "um");
    q->ApplyUpdates();
    q->CommitUpdates();

    // A column another session changed, a row it deleted: refused, nothing written.
    execRaw(outro, "UPDATE box SET weight = 9 WHERE id = 2");
    execRaw(outro, "DELETE FROM box WHERE id = 3");
    for (int recNo : {2, 3}) {
        SCOPED_TRACE(recNo);
        // Drops what the previous pass left in the cache. Without this, the second pass would
        // still carry the refused change of record 2 and could fail because of that one.
        q->CancelUpdates();
        edita(recNo, "mine");
        EXPECT_THROW(q->ApplyUpdates(), RecordChangedError);
        EXPECT_TRUE(q->UpdatesPending());
    }
    q->CancelUpdates();
    q->setRecNo(2);
    q->Delete();
    EXPECT_THROW(q->ApplyUpdates(), RecordChangedError);
    EXPECT_EQ(table(), "1:um:1.500,2:two:9.000");

    // Held by another session: refused once the time limit passes.
    q->CancelUpdates();
    // The open transaction is what holds the lock; it lasts until the ROLLBACK below.
    execRaw(outro, "BEGIN; SELECT * FROM box WHERE id = 1 FOR UPDATE");
    edita(1, "blocked");
    EXPECT_THROW(q->ApplyUpdates(), RecordLockedError);
    EXPECT_FALSE(conn.inTransaction());
    execRaw(outro, "ROLLBACK");
    // The refused edit is still in the cache, so the same call succeeds once the lock is gone,
    // without the user typing anything again.
    q->ApplyUpdates();
    q->CommitUpdates();
    EXPECT_EQ(table(), "1:blocked:1.500,2:two:9.000");
    // The second session is a raw libpq handle that nothing else here releases.
    PQfinish(outro);
}

// Typed values that do not fit their column are refused, never converted
// into another value.
TEST_F(DataSetTest, TypedValuesOutsideTheColumnAreRefused) {
    // Each column has a limit of its own: three integer widths, a number with at most three digits
    // before the decimals, and a text of four characters.
    sql("CREATE TABLE codes (i4 integer, i2 smallint, i8 bigint, n numeric(5,2), v varchar(4))");
    sql("INSERT INTO codes VALUES (1, 1, 1, 1, 'a')");
    TQuery c;
    c.SQL = QStringList{"SELECT i4, i2, i8, n, v FROM codes"};
    c.Open();
    c.Edit();
    const QString excede = "Valor informado excede o tamanho do campo.";
    // The first two values would look plausible if cut to 32 bits: 4294967797 would become 501 and
    // -4294967286 would become 10. Each limit is tried on both sides, as with 32767 and 32768. A
    // number too long even for 64 bits is reported as too large, while exponents, inf and nan are
    // reported as no number at all.
    const struct {
        const char* field;
        const char* typed;
        QString error;  // empty: accepted
        QVariant stored;
    } cases[] = {
        {"i4", "4294967797", excede, {}},
        {"i4", "-4294967286", excede, {}},
        {"i4", "2147483648", excede, {}},
        {"i4", "99999999999999999999", excede, {}},
        {"i4", "5.01e2", "'5.01e2' não é um número válido.", {}},
        {"i4", "inf", "'inf' não é um número válido.", {}},
        {"i4", "nan", "'nan' não é um número válido.", {}},
        {"i4", "2147483647", {}, 2147483647LL},
        {"i4", "-501", {}, -501LL},
        {"i2", "32768", excede, {}},
        {"i2", "32767", {}, 32767LL},
        {"i8", "9223372036854775808", excede, {}},
        {"i8", "9223372036854775807", {}, 9223372036854775807LL},
        {"n", "1000", excede, {}},
        {"n", "999,99", {}, 999.99},
        {"n", "1e2", "'1e2' não é um número válido.", {}},
        {"v", "abcde", excede, {}},
        {"v", "abcd", {}, QString("abcd")},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.field) + " <- " + k.typed);
        TField& f = c.FieldByName(k.field);
        // Starts each case from null, so that the null check after a refusal proves nothing was
        // stored, not even part of the typed value.
        f.setValue(QVariant());
        try {
            f.setAsString(k.typed);
            // Reached only if the value was taken, so a case that expects an error fails here.
            EXPECT_TRUE(k.error.isEmpty()) << "accepted as " << f.AsString().toStdString();
            if (k.stored.typeId() == QMetaType::QString)
                EXPECT_EQ(f.AsString(), k.stored.toString());
            else
                EXPECT_EQ(f.AsFloat(), k.stored.toDouble());
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), k.error);
            EXPECT_TRUE(f.IsNull());
        }
    }
    // Values assigned in code obey the same limits.
    EXPECT_THROW(c.FieldByName("i4").setValue(qlonglong(4294967797LL)), Error);
    c.Cancel();
}

TEST_F(DataSetTest, ApplyRefusesWhatDidNotHappen) {
    q->Open();
    sql("DELETE FROM box WHERE id = 2");  // gone behind the query's back
    q->setRecNo(2);
    q->Edit();
    q->FieldByName("name").setAsString("ghost");
    q->Post();
    // No LockSQL is set in this test. The update for id 2 simply matches no row, and that alone
    // has to count as a failure and keep the change pending.
    EXPECT_THROW(q->ApplyUpdates(), RecordChangedError);
    EXPECT_TRUE(q->UpdatesPending());

    // Comment-only statements keep edits in the cache without writing.
    TUpdateSQL none;
    // These statements change no row either, but unlike the update above this must not be an
    // error.
    none.InsertSQL = {"/* inserido para permitir inserir */"};
    none.ModifySQL = {"/* inserido para permitir alterar */"};
    none.DeleteSQL = {"/* inserido para permitir excluir */"};
    TQuery crit;
    // The condition never holds, so the query supplies only its columns. The row appended below
    // exists in the query alone and must remain after the commit.
    crit.SQL = QStringList{"select  rpad(' ',2) conector, ", "           rpad(' ',30) campo",
                           "where 1 = 0"};
    crit.CachedUpdates = true;
    crit.UpdateObject = &none;
    crit.Open();
    crit.Append();
    crit.FieldByName("campo").setAsString("NAME");
    crit.Post();
    EXPECT_NO_THROW(crit.ApplyUpdates());
    crit.CommitUpdates();
    EXPECT_EQ(crit.RecordCount(), 1);
    EXPECT_EQ(crit.FieldByName("CAMPO").AsString(), "NAME");
}

TEST_F(DataSetTest, WithoutCacheEachPostIsWritten) {
    // Set before Open; from here each Post or Delete runs its statement at once, without
    // ApplyUpdates.
    q->CachedUpdates = false;
    q->Open();
    q->Edit();
    q->FieldByName("name").setAsString("uno");
    q->Post();
    EXPECT_EQ(scalar("SELECT name FROM box WHERE id = 1"), "uno");
    q->Edit();
    q->FieldByName("id").setAsInteger(2);  // duplicate: stays in edit
    EXPECT_THROW(q->Post(), pq::DbError);
    EXPECT_EQ(q->State(), DataSetState::Edit);
    // Gives up the duplicate key, so the record is the row with id 1 again and Delete removes that
    // one, leaving two.
    q->Cancel();
    q->Delete();
    EXPECT_EQ(scalar("SELECT count(*) FROM box"), "2");
    EXPECT_FALSE(q->UpdatesPending());
}

TEST_F(DataSetTest, RefreshAndExecSqlAndDatabaseClose) {
    q->Open();
    q->setRecNo(2);
    sql("UPDATE box SET name = 'dos' WHERE id = 2");
    q->Refresh();
    EXPECT_EQ(q->RecNo(), 2);
    EXPECT_EQ(q->FieldByName("name").AsString(), "dos");
    sql("INSERT INTO box (id, name) VALUES (0, 'zero')");  // rows move: the record follows its key
    // The bound has to drop to 0 for the new row to be selected at all. The rows are then 0, 1, 2
    // and 3, which puts id 2 in third place.
    q->ParamByName("first").setAsInteger(0);
    q->Refresh();
    EXPECT_EQ(q->RecNo(), 3);
    EXPECT_EQ(q->FieldByName("name").AsString(), "dos");

    TQuery ex;
    ex.SQL = QStringList{"UPDATE box SET weight = :w WHERE id <= :id"};
    ex.ParamByName("w").setAsFloat(3.5);
    ex.ParamByName("id").setAsInteger(2);
    ex.ExecSQL();
    // The condition covers ids 0, 1 and 2, including the row inserted above.
    EXPECT_EQ(ex.RowsAffected(), 3);

    EXPECT_GE(dm->Database1.DatasetCount(), 1);
    dm->Database1.CloseDatasets();
    EXPECT_FALSE(q->Active());
}

TEST_F(DataSetTest, RegistroAlterado) {
    EXPECT_FALSE(RegistroAlterado(nullptr));
    EXPECT_FALSE(RegistroAlterado(q.get()));  // closed
    q->Open();
    EXPECT_FALSE(RegistroAlterado(q.get()));  // browsing
    q->Edit();
    EXPECT_FALSE(RegistroAlterado(q.get()));
    q->FieldByName("name").setAsString("other");
    EXPECT_TRUE(RegistroAlterado(q.get()));
    // The comparison is with the original value, so typing the same text back leaves the record
    // unchanged even though the field was written twice.
    q->FieldByName("name").setAsString("one");  // changed back
    EXPECT_FALSE(RegistroAlterado(q.get()));
    q->FieldByName("photo").setValue(QByteArray("\x01\x02", 2));  // a blob counts by its flag
    EXPECT_TRUE(RegistroAlterado(q.get()));
    q->Cancel();
    q->Append();
    // A new record counts as changed only once something has been filled in. Zero is a value and
    // differs from null, so the next write is enough.
    EXPECT_FALSE(RegistroAlterado(q.get()));
    q->FieldByName("weight").setAsFloat(0);
    EXPECT_TRUE(RegistroAlterado(q.get()));
    q->Cancel();

    q->Close();
    q->ParamByName("first").setAsInteger(100);
    q->Open();
    EXPECT_FALSE(RegistroAlterado(q.get()));  // no current record
}

TEST_F(DataSetTest, SubstituiTextoSqlRewritesLines) {
    q->SQL = QStringList{"SELECT id FROM box", "/* Clausula WHERE */", "/* Clausula ORDER BY */",
                         "ORDER BY id"};
    // The replacement contains the searched mark itself. It must be put in once, without being
    // searched again, and the mark stays available for a later call.
    SubstituiTextoSQL(q.get(), "/* Clausula WHERE */", "WHERE id > 1 /* Clausula WHERE */");
    EXPECT_EQ(q->SQL.size(), 4);
    EXPECT_EQ(q->SQL[1], "WHERE id > 1 /* Clausula WHERE */");
    q->Open();
    EXPECT_EQ(q->RecordCount(), 2);
    // New SQL on an open query: the next Open runs it.
    q->SQL = QStringList{"SELECT id FROM box WHERE id = 3"};
    q->Open();
    EXPECT_EQ(q->RecordCount(), 1);
}

// New rows read elsewhere join those shown, once each, and the keys they
// are checked against follow every other change of the rows.
TEST_F(DataSetTest, MergedRowsSkipKeysShownThroughEdits) {
    q->Open();
    // Runs the select and offers its rows to the query, with ID as the key and 0 as the place, so
    // accepted rows appear at the top. The result is the number of rows accepted.
    auto merge = [&](const char* select) {
        return q->MergeRows(sql(select), "ID", 0);
    };
    // Id 4 is new and goes in; id 2 is already shown and is skipped.
    EXPECT_EQ(merge("SELECT 4 AS id, 'four' AS name UNION ALL SELECT 2, 'dup'"), 1);
    EXPECT_EQ(names(), QStringList({"four", "one", "two", "three"}));
    EXPECT_EQ(merge("SELECT 4 AS id, 'again' AS name"), 0);
    // A key edited away is free again; the new one is taken.
    ASSERT_TRUE(q->Locate("ID", 4));
    EditAndPost(*q, [&] { q->FieldByName("ID").setValue(5); });
    EXPECT_EQ(merge("SELECT 5 AS id, 'five' AS name"), 0);
    EXPECT_EQ(merge("SELECT 4 AS id, 'four again' AS name"), 1);
    // A deleted row's key, and rows cancelled with the cache, are free too.
    ASSERT_TRUE(q->Locate("ID", 1));
    q->Delete();
    EXPECT_EQ(merge("SELECT 1 AS id, 'one back' AS name"), 1);
    // Cancelling the cache takes 5 back to 4 and brings 1 back; merged rows
    // stay, as loaded.
    q->CancelUpdates();
    // The rows on screen may now repeat a key: undoing the edit gives "four" its id 4 back beside
    // "four again", and the restored "one" stands beside "one back". Merging checks only the rows
    // it is about to add.
    EXPECT_EQ(names(), QStringList({"one back", "four again", "four", "one", "two", "three"}));
    // No row holds key 5 any longer, so it is accepted, while key 1 is taken.
    EXPECT_EQ(merge("SELECT 5 AS id, 'five' AS name UNION ALL SELECT 1, 'dup'"), 1);
}

TEST(DisplayFormat, FixedSeparators) {
    // A zero in a format always prints a digit and a # only when needed, so 0.5 gives ",5" with
    // "#.##". A second section after the semicolon formats negatives without their sign: -3
    // becomes (3,00). A value that rounds to zero loses its minus, as -0.0001 does.
    struct Case {
        const char* format;
        double value;
        const char* expected;
    } cases[] = {
        {",0.000", 1234.5, "1.234,500"},
        {",0.000", 0, "0,000"},
        {",0.000", -1234567.891, "-1.234.567,891"},
        {"0.000", 1234.5, "1234,500"},
        {"0.00", 2.004, "2,00"},
        {"#,##0.00", 0.5, "0,50"},
        {"Total:,0", 12345, "Total:12.345"},
        {"0", 2.6, "3"},
        {"#.##", 0.5, ",5"},
        {"0.0#", 1.234, "1,23"},
        {"0.0#", 1.2, "1,2"},
        {"0.00;(0.00)", -3, "(3,00)"},
        {"0.000", -0.0001, "0,000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat(c.format, c.value), c.expected) << c.format << " " << c.value;

    const QDateTime dt(QDate(2026, 1, 2), QTime(3, 4, 5));
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy", dt), "02/01/2026");
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn:ss", dt), "02/01/2026 03:04:05");
    // After hours, mm means minutes, giving 04; in the date formats above the same letters give
    // the month, 01. The letters nn stand for minutes.
    EXPECT_EQ(FormatDateTime("hh:mm", dt), "03:04");
    EXPECT_EQ(FormatDateTime("d/m/yy", dt), "2/1/26");
}

}  // namespace
}  // namespace doca::test
