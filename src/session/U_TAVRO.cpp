/*
 * Gathers the small database queries, value conversions and logging calls that the rest of the
 * program shares. Many of the database functions come in two forms: one works on the connection it
 * is given, and the other passes it the shared connection from db(). Values travel as bound
 * parameters, while table, column and routine names, which SQL cannot bind, are placed in the
 * statement text. Nothing is cached here between calls: key lists, session parameters and the
 * current company live in the database.
 */
#include "session/U_TAVRO.h"

#include <QRegularExpression>
#include <QSysInfo>

#include "core/Dialogs.h"
#include "core/Error.h"
#include "session/Database.h"
#include "session/U_Datamodule_Library.h"

using doca::pq::DbError;
using doca::pq::Params;

namespace {

// Looks the alias up on every call, so no reference is kept past a change of the registered
// connection.
doca::pq::Connection& db() {
    return doca::ConnectionOf(doca::kDataBase);
}

// No row gives an invalid QVariant, for which isNull() is true, so callers need not check the row
// count first.
QVariant firstValue(const doca::pq::Result& r) {
    return r.rows() > 0 ? r.value(0, 0) : QVariant();
}

}  // namespace

// The enum's numeric value is the index, so this list must keep the enum's order and cover all of
// it: value 8 gives "RECLASSIFICACAO". A new resource needs its name at the same position; the
// index is not checked, and must lie between 0 and 13.
QString NomeRecurso(TRecursoIntegracaoProtheus recurso) {
    static const char* const names[] = {"GRUPO",
                                        "FAMILIA",
                                        "PRODUTO",
                                        "RECEBIMENTOANIMAIS",
                                        "ACERTOPECUARISTA",
                                        "ABATE",
                                        "QUARTEIO",
                                        "DESOSSA",
                                        "RECLASSIFICACAO",
                                        "REPROCESSO",
                                        "INVENTARIO",
                                        "ROMANEIOEXPEDICAO",
                                        "DEVOLUCAOFISICA",
                                        "RECEPCAOPRODUTO"};
    return QString::fromLatin1(names[static_cast<int>(recurso)]);
}

QString NomeProcesso(TLogEtiquetaProcesso processo) {
    switch (processo) {
        case TLogEtiquetaProcesso::EXPEDICAO:
            return QStringLiteral("EXPEDICAO");
        case TLogEtiquetaProcesso::RECEPCAO:
            return QStringLiteral("RECEPCAO");
        case TLogEtiquetaProcesso::DEVOLUCAO:
            return QStringLiteral("DEVOLUCAO");
    }
    // Reached only by a number cast to the enum that matches none of the cases; the result is then
    // a null string.
    return {};
}

// ------------------------------------------------------ session, environment

QVariant RetornaEmpresa(doca::pq::Connection& conn) {
    auto r = conn.exec(R"SQL(
        SELECT tavro.pkg_tavro__get_empresa() "EMPRESA"
    )SQL");
    QVariant v = r.value(0, "EMPRESA");
    // NULL is passed on as it is, so that a session without a company is not mistaken for company
    // 0.
    return v.isNull() ? v : QVariant(v.toInt());
}

QVariant RetornaEmpresa() {
    return RetornaEmpresa(db());
}

// session_user is the login name and is not affected by SET ROLE. current_user would give
// tavro_user for everyone, since the connect hook switches to that role.
QString RetornaUsuario(doca::pq::Connection& conn) {
    auto r = conn.exec(R"SQL(
        SELECT session_user "USER"
    )SQL");
    return r.value(0, "USER").toString();
}

QString RetornaUsuario() {
    return RetornaUsuario(db());
}

QDateTime DataHoraServidor(doca::pq::Connection& conn) {
    // Rounded to whole seconds and without a time zone. PostgreSQL fixes this value at the start
    // of the transaction, so repeated calls inside one transaction return the same time.
    auto r = conn.exec(R"SQL(
        SELECT LOCALTIMESTAMP(0) "Data"
    )SQL");
    return r.value(0, "Data").toDateTime();
}

QDateTime DataHoraServidor() {
    return DataHoraServidor(db());
}

QString RetornaEstacao() {
    const QString client = qEnvironmentVariable("ClientName");
    const QString trimmed = client.trimmed();
    // An unset variable reads as empty and falls back to the computer name. So does a name under
    // four characters: "PC1" is passed over, while "pdv01" is returned as "PDV01".
    const bool useComputer = trimmed.isEmpty() || trimmed == QLatin1String("Console") ||
                             trimmed == QLatin1String("MS Sans Serif") || trimmed.size() < 4 ||
                             client.contains(QLatin1Char('?')) || client.contains(QChar(0xFF));
    if (!useComputer) return client.toUpper();
    // The platform reads the computer name into a buffer of 16 characters.
    return QSysInfo::machineHostName().left(15).toUpper();
}

QString RetornaNomeEmpresa(double empresa) {
    // Zero and negative numbers stand for all companies and need no query; a positive number
    // without a row gives a null string.
    if (empresa <= 0) return QStringLiteral("<Todas>");
    auto r = db().exec(R"SQL(
        SELECT RAZAO_SOCIAL NOME
          FROM TAVRO_FIS.EMPRESA
         WHERE Codigo_Empresa = :empresa
    )SQL",
                       {{"empresa", empresa}});
    return r.rows() ? r.value(0, "NOME").toString().toUpper() : QString();
}

// The logo is optional to the caller: no row, a NULL column, an unreadable image and a failed
// query all end in nullopt, and no exception leaves here.
std::optional<QImage> RetornaLogotipoEmpresa() {
    try {
        auto r = db().exec(R"SQL(
            SELECT LOGOTIPO
              FROM TAVRO_FIS.EMPRESA
             WHERE CODIGO_EMPRESA = TAVRO.PKG_TAVRO__GET_EMPRESA()
        )SQL");
        if (r.rows() == 0 || r.isNull(0, 0)) return std::nullopt;
        QImage img;
        if (!img.loadFromData(r.value(0, 0).toByteArray(), "BMP")) return std::nullopt;
        return img;
    } catch (...) {
        return std::nullopt;
    }
}

// ------------------------------------------------------- values, sequences

double ProximoSequencial(doca::pq::Connection& conn, const QString& sequence) {
    const QString name = sequence.trimmed();
    try {
        // The name is bound as a regclass, never spliced.
        auto r = conn.exec(R"SQL(
            SELECT nextval(:seq::regclass) "SEQUENCIAL"
        )SQL",
                           {{"seq", name}});
        // A double holds whole numbers exactly up to 2^53 (9007199254740992). nextval is not
        // undone by a rollback, so the numbers may have gaps.
        return r.value(0, "SEQUENCIAL").toDouble();
    } catch (const DbError& e) {
        if (e.connectionLost()) throw;  // a lost connection reports itself
        throw doca::Error(QStringLiteral("Sequence %1 não existe!").arg(name));
    }
}

double ProximoSequencial(const QString& sequence) {
    return ProximoSequencial(db(), sequence);
}

QVariant BuscaConfiguracao(doca::pq::Connection& conn, const QString& column) {
    // The column goes into the text as written, so it must come from the program's own code and
    // not from typed input. The table is read without a WHERE, and the first row's value is the
    // answer.
    const QString sql = QStringLiteral(R"SQL(
        SELECT %1
          FROM TAVRO.CONFIG_TAVRO
    )SQL")
                            .arg(column);
    return firstValue(conn.exec(sql.toStdString()));
}

QVariant BuscaConfiguracao(const QString& column) {
    return BuscaConfiguracao(db(), column);
}

QVariant BuscaValor(doca::pq::Connection& conn, const QString& table, const QString& column,
                    const QString& keyColumn, const QString& condition, const QVariant& key) {
    // The three names are filled in by one arg() call, so a % sign inside one of them is not taken
    // for another placeholder. The ":1" is left alone and becomes the parameter named "1" below.
    QString sql = QStringLiteral(R"SQL(
        SELECT %1
          FROM %2
         WHERE %3 = :1
    )SQL")
                      .arg(column, table, keyColumn);
    // The parentheses keep an OR inside the condition from escaping the key test: with "A = 1 OR B
    // = 2" both branches still require the key. arg() works on this line alone, not on the
    // statement built so far.
    if (!condition.isEmpty()) sql += QStringLiteral("   AND (%1)\n").arg(condition);
    // A null key stays null, and since "= NULL" is never true in SQL, such a lookup finds no row
    // and returns a null QVariant.
    const QVariant text =
        key.isNull() ? QVariant() : QVariant(QString::fromUtf8(doca::pq::toParamText(key)));
    return firstValue(conn.exec(sql.toStdString(), {{"1", text}}));
}

QVariant BuscaValor(const QString& table, const QString& column, const QString& keyColumn,
                    const QString& condition, const QVariant& key) {
    return BuscaValor(db(), table, column, keyColumn, condition, key);
}

// --------------------------------------------------------------- key lists

void InsereClausulaIn(doca::pq::Connection& conn, int chave, const QVariant& dados) {
    QString column;
    // The type of the value, not its content, picks the column: the text "12" goes to CARACTER and
    // the int 12 to NUMERO. Types not listed, such as qlonglong or bool, are refused, and so is an
    // invalid QVariant, before anything is written.
    switch (dados.typeId()) {
        case QMetaType::Short:
        case QMetaType::Int:
        case QMetaType::Float:
        case QMetaType::Double:
        case QMetaType::UChar:
            column = QStringLiteral("NUMERO");
            break;
        case QMetaType::QDate:
        case QMetaType::QDateTime:
            column = QStringLiteral("DATA");
            break;
        case QMetaType::QString:
        case QMetaType::QByteArray:
            column = QStringLiteral("CARACTER");
            break;
        default:
            throw doca::Error(QStringLiteral("Tipo de dado inválido!"));
    }
    const QString sql = QStringLiteral(R"SQL(
        INSERT INTO TAVRO.CLAUSULA_IN ( CHAVE , %1 )
        VALUES ( :CHAVE , :DADOS )
    )SQL")
                            .arg(column);
    // A null that still carries one of the listed types gets this far and is stored as NULL in its
    // column.
    const QVariant text =
        dados.isNull() ? QVariant() : QVariant(QString::fromUtf8(doca::pq::toParamText(dados)));
    conn.exec(sql.toStdString(), {{"CHAVE", chave}, {"DADOS", text}});
}

void InsereClausulaIn(int chave, const QVariant& dados) {
    InsereClausulaIn(db(), chave, dados);
}

void LimpaClausulaIn(doca::pq::Connection& conn, int chave) {
    // Removes every row under the key, whichever of the three columns it filled; a key without
    // rows is no error.
    conn.exec(R"SQL(
        DELETE FROM TAVRO.CLAUSULA_IN
         WHERE CHAVE = :Chave
    )SQL",
              {{"Chave", chave}});
}

void LimpaClausulaIn(int chave) {
    LimpaClausulaIn(db(), chave);
}

// -------------------------------------------------------------------- text

QString SubstituiTexto(const QString& text, const QString& oldPart, const QString& newPart) {
    // An empty search text would be found at the same position for ever, and the loop below would
    // not end.
    if (oldPart.isEmpty()) return text;
    QString out;
    qsizetype from = 0;
    for (;;) {
        qsizetype at = text.indexOf(oldPart, from, Qt::CaseSensitive);
        if (at < 0) break;
        out += QStringView(text).mid(from, at - from);
        out += newPart;
        // The search goes on after the match in the source text, so inserted text is never
        // searched again: replacing "a" by "aa" ends, and "aaa" with "aa" replaced by "a" gives
        // "aa".
        from = at + oldPart.size();
    }
    out += QStringView(text).mid(from);
    return out;
}

void SubstituiTextoSQL(QStringList& sqlLines, const QString& oldPart, const QString& newPart) {
    const qsizetype n = sqlLines.size();
    // Lines are handled one at a time, so an oldPart that runs across a line break is not found.
    for (qsizetype i = 0; i < n; ++i) sqlLines[i] = SubstituiTexto(sqlLines[i], oldPart, newPart);
}

QVariant ValorCondicional(const QVariant& condition, const QVariant& ifTrue,
                          const QVariant& ifFalse) {
    // toBool() decides: for a string, an empty text, "0" and "false" count as false and other
    // texts as true.
    return condition.toBool() ? ifTrue : ifFalse;
}

QString ConverteHexParaTexto(const QByteArray& hex) {
    // The digits are UTF-16 text, low byte first, four digits to a character: "41004200" becomes
    // the bytes 41 00 42 00 and then "AB". A leftover single digit is dropped by this division.
    const qsizetype count = hex.size() / 2;
    QByteArray bytes(count, '\0');
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (qsizetype i = 0; i < count; ++i) {
        int hi = digit(hex[2 * i]), lo = digit(hex[2 * i + 1]);
        // The buffer was filled with zeros, so a bad digit shortens nothing: "4100ZZ00" gives "A"
        // followed by a null character.
        if (hi < 0 || lo < 0) break;  // the rest stays as it is
        bytes[i] = char(hi * 16 + lo);
    }
    // An odd last byte is dropped too: "410042" holds three bytes and gives only "A".
    const qsizetype chars = count / 2;
    QString out(chars, Qt::Uninitialized);
    for (qsizetype i = 0; i < chars; ++i)
        out[i] = QChar(char16_t(uchar(bytes[2 * i]) | (uchar(bytes[2 * i + 1]) << 8)));
    return out;
}

// ----------------------------------------------------- integration, logging

bool IntegracaoProtheusAtiva() {
    auto r = db().exec(R"SQL(
        SELECT 1
          FROM TAVRO_MAT.INTEGRACAO_API I
         WHERE UPPER(I.NOME) LIKE '%PROTHEUS%'
           AND I.URL IS NOT NULL
    )SQL");
    return r.rows() > 0;
}

bool ExisteRecursoIntegracao(const QString& nomeApi, const QString& nomeRecurso) {
    // The resource name must match in full, ignoring case, while nomeApi may be any part of the
    // API's name. It lands inside a LIKE pattern, so % and _ in it act as wildcards.
    auto r = db().exec(R"SQL(
        select 1
          from tavro_mat.integracao_api     ia
             , tavro_mat.integracao_recurso ir
         where upper(ir.nome_recurso) = upper(:NomeRecurso)
           and ir.id_integracao_api   = ia.id_integracao_api
           and upper(ia.nome)         like ('%' || upper(:nomeApi) || '%')
           and ia.url                 is not null
    )SQL",
                       {{"NomeRecurso", nomeRecurso}, {"nomeApi", nomeApi}});
    return r.rows() > 0;
}

namespace {
// A configured routine name: "schema.routine" or the suite's
// "owner.package.routine" (a package routine is owner.package__routine).
QString routineName(const QString& configured) {
    // The result is placed in the text of a CALL, so each part must be a plain identifier; quotes,
    // blanks and parentheses are refused. "own.pkg.send" becomes "own.pkg__send", "own.send" stays
    // as it is, and an empty setting yields one empty part, which fails the match and returns an
    // empty string.
    static const QRegularExpression ident(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    const QStringList parts = configured.trimmed().split(QLatin1Char('.'));
    if (parts.isEmpty() || parts.size() > 3) return {};
    for (const QString& p : parts)
        if (!ident.match(p).hasMatch()) return {};
    if (parts.size() == 3) return parts[0] + "." + parts[1] + "__" + parts[2];
    return parts.join(QLatin1Char('.'));
}
}  // namespace

bool ExecutaRecursoIntegracao(TRecursoIntegracaoProtheus recurso, const QString& chave,
                              int operacao, const QString& complemento) {
    const QString nome = NomeRecurso(recurso);
    auto r = db().exec(R"SQL(
        SELECT IR.STORED_PROCEDURE
          FROM TAVRO_MAT.INTEGRACAO_RECURSO IR, TAVRO_MAT.INTEGRACAO_API IA
         WHERE IR.NOME_RECURSO = :NOME_RECURSO
           AND IR.ID_INTEGRACAO_API = IA.ID_INTEGRACAO_API
           AND UPPER(IA.NOME) LIKE '%PROTHEUS%'
           AND IA.URL IS NOT NULL
    )SQL",
                       {{"NOME_RECURSO", nome}});
    if (r.rows() == 0) {
        doca::Dialogs::messageDlg(
            "Recurso (" + nome + ") não lozalizado no Console de Integração. Por favor verifique.",
            doca::MsgDlgType::Information, doca::MsgDlgButtons::Ok);
        return false;
    }
    // 0, 1 and 2 become I, U and D; any other number is passed to the routine as an empty string.
    const QString letra = operacao == 0 ? "I" : operacao == 1 ? "U" : operacao == 2 ? "D" : "";
    try {
        const QString routine = routineName(r.value(0, 0).toString());
        if (routine.isEmpty())
            throw doca::Error("Procedimento inválido: " + r.value(0, 0).toString());
        Params p{{"chave", chave}, {"operacao", letra}};
        // Only this resource's routine takes a third argument. The parameter and its placeholder
        // in the CALL depend on the same flag, so they must be changed together.
        const bool comComplemento = recurso == TRecursoIntegracaoProtheus::riRECLASSIFICACAO;
        if (comComplemento) p.set("complemento", complemento);
        const QString call =
            QStringLiteral(R"SQL(
            CALL %1(:chave, :operacao%2)
        )SQL")
                .arg(routine, comComplemento ? QStringLiteral(", :complemento") : QString());
        // Runs on the shared connection, and so inside the caller's transaction when one is open.
        db().exec(call.toStdString(), p);
        return true;
    } catch (const std::exception& e) {
        // Shows an invalid routine name and a failed CALL alike; the caller learns of either only
        // through the false result.
        doca::Dialogs::messageDlg(doca::messageOf(e), doca::MsgDlgType::Information,
                                  doca::MsgDlgButtons::Ok);
        return false;
    }
}

void GravaLogLeituraEtiqueta(const QString& chave, const QString& codbar, const QString& terminal,
                             TLogEtiquetaProcesso processo) {
    static const char* const sql = R"SQL(
        insert into tavro.log_leitura_etiqueta
               (id_log_leitura_etiqueta, usuario, data, terminal, codbar, chave, processo)
        values (nextval('tavro.sq_log_leitura_etiqueta'), trim(session_user), LOCALTIMESTAMP(0),
                :terminal, :codbar, :chave, :processo)
    )SQL";
    const Params p{{"terminal", terminal},
                   {"codbar", codbar},
                   {"chave", chave},
                   {"processo", NomeProcesso(processo)}};
    auto& conn = db();
    if (!conn.inTransaction()) {
        conn.exec(sql, p);  // autocommit: stored at once
        return;
    }
    // Never commit a caller's open transaction: write the log on a
    // connection of its own so it is stored at once all the same.
    doca::TDatabase* base = doca::FindDatabase(doca::kDataBase);
    try {
        doca::pq::Connection own = base->OpenNewConnection();
        // Stored apart from the caller's work, so the row remains even if that is rolled back. A
        // DbError from this insert is caught like a failed connection, and the row is then written
        // through the caller's connection below.
        own.exec(sql, p);
        return;
    } catch (const DbError&) {
        // No connection of our own can be had: the row travels with the
        // caller's transaction, which stays the caller's to end.
    }
    conn.exec(sql, p);
}

void AtualizaDataUtilizacaoLayout(doca::pq::Connection& conn, double idLayoutExp) {
    conn.exec(R"SQL(
        CALL tavro_ven.pkg_layout_exp__setar_data_utilizacao(:id_layout_exp)
    )SQL",
              {{"ID_LAYOUT_EXP", idLayoutExp}});
}

void AtualizaDataUtilizacaoLayout(const QString& alias, double idLayoutExp) {
    AtualizaDataUtilizacaoLayout(doca::ConnectionOf(alias), idLayoutExp);
}

QString CarregaParametrosSessao() {
    auto& conn = db();
    QStringList lines;
    // Holds the first error while the cleanup still runs. An error from the delete is kept only
    // when the read succeeded, so the original cause is the one rethrown.
    std::exception_ptr failure;
    try {
        // In LIKE the asterisks are ordinary characters and only the % is a wildcard. A row named
        // "*BDE*LANG" with value "x" becomes the line "LANG=x", and a NULL value gives "LANG=".
        auto r = conn.exec(R"SQL(
            select *
              from tavro.tavro_session
             where name like '*BDE*%'
             order by n_value
        )SQL");
        const int name = r.columnIndex("name"), value = r.columnIndex("c_value");
        for (int i = 0; i < r.rows(); ++i)
            lines << r.text(i, name).remove(QStringLiteral("*BDE*"), Qt::CaseSensitive) + "=" +
                         (r.isNull(i, value) ? QString() : r.text(i, value));
    } catch (...) {
        failure = std::current_exception();
    }
    // The rows carry the password in the clear: delete them whatever happened.
    try {
        conn.exec(R"SQL(
            delete from tavro.tavro_session
             where name like '*BDE*%'
        )SQL");
    } catch (...) {
        if (!failure) failure = std::current_exception();
    }
    // Comes after the delete and before the return, so a caller never receives a list whose rows
    // could not be read or removed.
    if (failure) std::rethrow_exception(failure);
    return lines.join(QStringLiteral("\r\n"));
}

bool RelogioServidorDivergente(const QDateTime& servidor, const QDateTime& local) {
    constexpr qint64 tresHoras = 3 * 3600;  // 0.125 day
    // Exactly three hours apart still agrees: with the server at 12:00:00, local times from
    // 09:00:00 to 15:00:00 pass, and 08:59:59 or 15:00:01 counts as divergent.
    return servidor.addSecs(-tresHoras) > local || servidor.addSecs(tresHoras) < local;
}
