// The received-products notification: builds the "RecebimentoProdutos"
// document of a returns lot (or a product reception) and posts it to the
// integration service.
#pragma once

#include <QString>
#include <nlohmann/json.hpp>

#include "session/pq.h"

class TRecebimentoProdutos {
public:
    // "OK" when the service took the document, or when the notification is
    // not configured; otherwise the text of the failure. Raises only a lost
    // database connection (pq::DbError, class 08), also when the module's
    // own connection cannot be opened.
    QString Post_RecebimentoProdutos(const QString& AId_Recebimento_Fisico,
                                     const QString& ADevolucao, const QString& AOperacao,
                                     const QString& AJsonRetorno);

    // Why the exchange's log row could not be written once the service had
    // answered, or empty. The result still follows the service's answer.
    const QString& FalhaLog() const { return falhaLog_; }

private:
    QString falhaLog_;
};

// One row of a result as a JSON object: keys are the column names in lower
// case, values follow the column types.
nlohmann::ordered_json LinhaParaJson(const doca::pq::Result& r, int row);
