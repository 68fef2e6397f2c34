#include "session/U_TAVRO.h"

#include <QRegularExpression>
#include <QSysInfo>

#include "core/Dialogs.h"
#include "session/Database.h"
#include "core/Error.h"
#include "session/U_Datamodule_Library.h"

using doca::pq::DbError;
using doca::pq::Params;

namespace {

doca::pq::Connection& db() {
    return doca::ConnectionOf(doca::kDataBase);
}

QVariant firstValue(const doca::pq::Result& r) {
    return r.rows() > 0 ? r.value(0, 0) : QVariant();
}

}  // namespace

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
    return {};
}

// ------------------------------------------------------ session, environment

QVariant RetornaEmpresa() {
    auto r = db().exec(R"(select tavro.pkg_tavro__get_empresa() "EMPRESA")");
    QVariant v = r.value(0, "EMPRESA");
    return v.isNull() ? v : QVariant(v.toInt());
}

QString RetornaUsuario() {
    auto r = db().exec(R"(select session_user "USER")");
    return r.value(0, "USER").toString();
}

QDateTime DataHoraServidor() {
    auto r = db().exec(R"(SELECT LOCALTIMESTAMP(0) "Data")");
    return r.value(0, "Data").toDateTime();
}

QString RetornaEstacao() {
    const QString client = qEnvironmentVariable("ClientName");
    const QString trimmed = client.trimmed();
    const bool useComputer = trimmed.isEmpty() || trimmed == QLatin1String("Console") ||
                             trimmed == QLatin1String("MS Sans Serif") || trimmed.size() < 4 ||
                             client.contains(QLatin1Char('?')) || client.contains(QChar(0xFF));
    if (!useComputer) return client.toUpper();
    // The platform reads the computer name into a buffer of 16 characters.
    return QSysInfo::machineHostName().left(15).toUpper();
}

QString RetornaNomeEmpresa(double empresa) {
    if (empresa <= 0) return QStringLiteral("<Todas>");
    auto r =
        db().exec("select RAZAO_SOCIAL NOME from TAVRO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa",
                  {{"empresa", empresa}});
    return r.rows() ? r.value(0, "NOME").toString().toUpper() : QString();
}

std::optional<QImage> RetornaLogotipoEmpresa() {
    try {
        auto r = db().exec(
            "SELECT LOGOTIPO FROM TAVRO_FIS.EMPRESA\n"
            " WHERE CODIGO_EMPRESA = TAVRO.PKG_TAVRO__GET_EMPRESA()");
        if (r.rows() == 0 || r.isNull(0, 0)) return std::nullopt;
        QImage img;
        if (!img.loadFromData(r.value(0, 0).toByteArray(), "BMP")) return std::nullopt;
        return img;
    } catch (...) {
        return std::nullopt;
    }
}

// ------------------------------------------------------- values, sequences

double ProximoSequencial(const QString& sequence) {
    const QString name = sequence.trimmed();
    try {
        // The name is bound as a regclass, never spliced.
        auto r = db().exec(R"(SELECT nextval(:seq::regclass) "SEQUENCIAL")", {{"seq", name}});
        return r.value(0, "SEQUENCIAL").toDouble();
    } catch (const DbError& e) {
        if (e.connectionLost()) throw;  // a lost connection reports itself
        throw doca::Error(QStringLiteral("Sequence %1 não existe!").arg(name));
    }
}

QVariant BuscaConfiguracao(const QString& column) {
    return firstValue(db().exec(("SELECT " + column + " FROM TAVRO.CONFIG_TAVRO").toStdString()));
}

QVariant BuscaValor(const QString& table, const QString& column, const QString& keyColumn,
                    const QString& condition, const QVariant& key) {
    QString sql = "SELECT " + column + " FROM " + table + " WHERE " + keyColumn + " = :1";
    if (!condition.isEmpty()) sql += "\nAND (" + condition + ")";
    const QVariant text =
        key.isNull() ? QVariant() : QVariant(QString::fromUtf8(doca::pq::toParamText(key)));
    return firstValue(db().exec(sql.toStdString(), {{"1", text}}));
}

// --------------------------------------------------------------- key lists

void InsereClausulaIn(int chave, const QVariant& dados) {
    QString column;
    switch (dados.typeId()) {
        case QMetaType::Short:
        case QMetaType::Int:
        case QMetaType::Float:
        case QMetaType::Double:
        case QMetaType::UChar:
            column = QStringLiteral("NUMERO ) ");
            break;
        case QMetaType::QDate:
        case QMetaType::QDateTime:
            column = QStringLiteral("DATA )");
            break;
        case QMetaType::QString:
        case QMetaType::QByteArray:
            column = QStringLiteral("CARACTER ) ");
            break;
        default:
            throw doca::Error(QStringLiteral("Tipo de dado inválido!"));
    }
    const QString sql =
        "INSERT INTO TAVRO.CLAUSULA_IN ( CHAVE , \n" + column + "\nVALUES ( :CHAVE , :DADOS )";
    const QVariant text =
        dados.isNull() ? QVariant() : QVariant(QString::fromUtf8(doca::pq::toParamText(dados)));
    db().exec(sql.toStdString(), {{"CHAVE", chave}, {"DADOS", text}});
}

void LimpaClausulaIn(int chave) {
    db().exec("DELETE FROM TAVRO.CLAUSULA_IN WHERE CHAVE = :Chave", {{"Chave", chave}});
}

// -------------------------------------------------------------------- text

QString SubstituiTexto(const QString& text, const QString& oldPart, const QString& newPart) {
    if (oldPart.isEmpty()) return text;
    QString out;
    qsizetype from = 0;
    for (;;) {
        qsizetype at = text.indexOf(oldPart, from, Qt::CaseSensitive);
        if (at < 0) break;
        out += QStringView(text).mid(from, at - from);
        out += newPart;
        from = at + oldPart.size();
    }
    out += QStringView(text).mid(from);
    return out;
}

void SubstituiTextoSQL(QStringList& sqlLines, const QString& oldPart, const QString& newPart) {
    const qsizetype n = sqlLines.size();
    for (qsizetype i = 0; i < n; ++i) sqlLines[i] = SubstituiTexto(sqlLines[i], oldPart, newPart);
}

QVariant ValorCondicional(const QVariant& condition, const QVariant& ifTrue,
                          const QVariant& ifFalse) {
    return condition.toBool() ? ifTrue : ifFalse;
}

QString ConverteHexParaTexto(const QByteArray& hex) {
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
        if (hi < 0 || lo < 0) break;  // the rest stays as it is
        bytes[i] = char(hi * 16 + lo);
    }
    const qsizetype chars = count / 2;
    QString out(chars, Qt::Uninitialized);
    for (qsizetype i = 0; i < chars; ++i)
        out[i] = QChar(char16_t(uchar(bytes[2 * i]) | (uchar(bytes[2 * i + 1]) << 8)));
    return out;
}

// ----------------------------------------------------- integration, logging

bool IntegracaoProtheusAtiva() {
    auto r = db().exec(
        " SELECT 1 \n"
        "   FROM TAVRO_MAT.INTEGRACAO_API I \n"
        "  WHERE UPPER(I.NOME) LIKE '%PROTHEUS%'  \n"
        "    AND I.URL IS NOT NULL ");
    return r.rows() > 0;
}

bool ExisteRecursoIntegracao(const QString& nomeApi, const QString& nomeRecurso) {
    auto r = db().exec(
        "select 1                                                  \n"
        " from tavro_mat.integracao_api     ia                     \n"
        " ,    tavro_mat.integracao_recurso ir                     \n"
        "where upper(ir.nome_recurso) = upper(:NomeRecurso)        \n"
        "  and ir.id_integracao_api   = ia.id_integracao_api       \n"
        "  and upper(ia.nome)         like ('%'||upper(:nomeApi)||'%')\n"
        "  and ia.url                 is not null                  ",
        {{"NomeRecurso", nomeRecurso}, {"nomeApi", nomeApi}});
    return r.rows() > 0;
}

namespace {
// A configured routine name: "schema.routine" or the suite's
// "owner.package.routine" (a package routine is owner.package__routine).
QString routineName(const QString& configured) {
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
    auto r = db().exec(
        " SELECT IR.STORED_PROCEDURE \n"
        "   FROM TAVRO_MAT.INTEGRACAO_RECURSO IR, TAVRO_MAT.INTEGRACAO_API IA \n"
        "  WHERE IR.NOME_RECURSO = :NOME_RECURSO \n"
        "    AND IR.ID_INTEGRACAO_API = IA.ID_INTEGRACAO_API \n"
        "    AND UPPER(IA.NOME) LIKE '%PROTHEUS%' \n"
        "    AND IA.URL IS NOT NULL ",
        {{"NOME_RECURSO", nome}});
    if (r.rows() == 0) {
        doca::Dialogs::messageDlg(
            "Recurso (" + nome + ") não lozalizado no Console de Integração. Por favor verifique.",
            doca::MsgDlgType::Information, doca::MsgDlgButtons::Ok);
        return false;
    }
    const QString letra = operacao == 0 ? "I" : operacao == 1 ? "U" : operacao == 2 ? "D" : "";
    try {
        const QString routine = routineName(r.value(0, 0).toString());
        if (routine.isEmpty())
            throw doca::Error("Procedimento inválido: " + r.value(0, 0).toString());
        Params p{{"chave", chave}, {"operacao", letra}};
        QString call = "CALL " + routine + "(:chave, :operacao";
        if (recurso == TRecursoIntegracaoProtheus::riRECLASSIFICACAO) {
            call += ", :complemento";
            p.set("complemento", complemento);
        }
        call += ")";
        db().exec(call.toStdString(), p);
        return true;
    } catch (const std::exception& e) {
        doca::Dialogs::messageDlg(doca::messageOf(e), doca::MsgDlgType::Information,
                                  doca::MsgDlgButtons::Ok);
        return false;
    }
}

void GravaLogLeituraEtiqueta(const QString& chave, const QString& codbar, const QString& terminal,
                             TLogEtiquetaProcesso processo) {
    static const char* const sql =
        "insert into tavro.log_leitura_etiqueta\n"
        "  (id_log_leitura_etiqueta, usuario, data, terminal, codbar, chave, processo)\n"
        "values (nextval('tavro.sq_log_leitura_etiqueta'), trim(session_user), LOCALTIMESTAMP(0),\n"
        "        :terminal, :codbar, :chave, :processo)";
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
        own.exec(sql, p);
        return;
    } catch (const DbError&) {
        // No connection of our own can be had: the row travels with the
        // caller's transaction, which stays the caller's to end.
    }
    conn.exec(sql, p);
}

void AtualizaDataUtilizacaoLayout(const QString& alias, double idLayoutExp) {
    doca::ConnectionOf(alias).exec(
        "CALL tavro_ven.pkg_layout_exp__setar_data_utilizacao(:id_layout_exp)",
        {{"ID_LAYOUT_EXP", idLayoutExp}});
}

QString CarregaParametrosSessao() {
    auto& conn = db();
    QStringList lines;
    std::exception_ptr failure;
    try {
        auto r = conn.exec(
            "select * from tavro.tavro_session where name like '*BDE*%' order by n_value");
        const int name = r.columnIndex("name"), value = r.columnIndex("c_value");
        for (int i = 0; i < r.rows(); ++i)
            lines << r.text(i, name).remove(QStringLiteral("*BDE*"), Qt::CaseSensitive) + "=" +
                         (r.isNull(i, value) ? QString() : r.text(i, value));
    } catch (...) {
        failure = std::current_exception();
    }
    // The rows carry the password in the clear: delete them whatever happened.
    try {
        conn.exec("delete from tavro.tavro_session where name like '*BDE*%'");
    } catch (...) {
        if (!failure) failure = std::current_exception();
    }
    if (failure) std::rethrow_exception(failure);
    return lines.join(QStringLiteral("\r\n"));
}

bool RelogioServidorDivergente(const QDateTime& servidor, const QDateTime& local) {
    constexpr qint64 tresHoras = 3 * 3600;  // 0.125 day
    return servidor.addSecs(-tresHoras) > local || servidor.addSecs(tresHoras) < local;
}
