// gtest fixture: a fresh database, the library's data module with
// Database1 attached to a connection of the test, and a dialog responder.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "session/U_Datamodule_Library.h"
#include "session/pq.h"
#include "support/QtPrinters.h"
#include "support/Responder.h"
#include "support/TestDb.h"

namespace doca::test {

class DbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a statement on the test's connection.
    pq::Result sql(std::string_view statement, const pq::Params& params = {});
    // A value of the first row and column, as text ("" for none or null).
    QString scalar(std::string_view statement, const pq::Params& params = {});

    std::unique_ptr<TestDb> db;
    pq::Connection conn;  // Database1 borrows it
    std::unique_ptr<TDataModule_Library> dm;
    std::unique_ptr<Responder> dialogs;
};

}  // namespace doca::test
