#include "labels/U_EtiquetaZPL.h"

#include <QCoreApplication>
#include <cmath>

#include "core/Error.h"
#include "framework/DataSet.h"
#include "labels/U_EtiquetaSaida.h"
#include "labels/U_VisualizaEtiqueta.h"
#include "session/U_TAVRO.h"

namespace {

// Stand-ins for "^" and "~" coming from a value, until the field they sit in is known.
constexpr char16_t kCaret = 0xE05E;
// Both code points lie in Unicode's private use area, and their low bytes repeat the ASCII codes:
// 5E for the caret, 7E for the tilde.
constexpr char16_t kTilde = 0xE07E;

// Meant for values only: the template's own carets and tildes must stay real commands.
QString markValue(QString value) {
    value.replace(QLatin1Char('^'), QChar(kCaret));
    value.replace(QLatin1Char('~'), QChar(kTilde));
    return value;
}

// The index must lie inside the text. Near the end mid() just returns fewer letters, so a cut-off
// command does not match.
bool startsCommand(const QString& text, qsizetype i, const char* cmd) {
    return text.at(i) == QLatin1Char('^') &&
           text.mid(i + 1, 2).compare(QLatin1String(cmd), Qt::CaseInsensitive) == 0;
}

// Turns the stand-ins into ^FH escapes of the field they belong to. A field
// holding one gets "^FH" before its "^FD" (unless it has one), and its own
// "_" become "_5F" so they still print as "_". Fields without a stand-in
// stay as they were; a stand-in outside field data cannot print and is dropped.
QString escapeMarks(const QString& text) {
    if (!text.contains(QChar(kCaret)) && !text.contains(QChar(kTilde))) return text;
    QString out;
    out.reserve(text.size() + 16);
    // Counted in the output and not in the input, because added escapes make the two drift apart.
    qsizetype fieldStart = 0;  // where the current field's commands begin in `out`
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('^') &&
            (startsCommand(text, i, "FD") || startsCommand(text, i, "FV"))) {
            // Field data runs to the next real command character.
            qsizetype end = i + 3;
            while (end < text.size() && text.at(end) != QLatin1Char('^') &&
                   text.at(end) != QLatin1Char('~'))
                ++end;
            QString data = text.mid(i + 3, end - i - 3);
            QString head = text.mid(i, 3);
            if (data.contains(QChar(kCaret)) || data.contains(QChar(kTilde))) {
                // Does the field already ask for hex escapes, and with which indicator?
                QChar indicator = QLatin1Char('_');
                bool hasFh = false;
                const QString commands = out.mid(fieldStart);
                // Searches backwards so that the ^FH nearest to the data decides. With "^FH\^FD"
                // the indicator is the backslash; with "^FH^FD" it stays "_".
                for (qsizetype k = commands.size() - 3; k >= 0; --k) {
                    if (startsCommand(commands, k, "FH")) {
                        hasFh = true;
                        if (k + 3 < commands.size() && commands.at(k + 3) != QLatin1Char('^') &&
                            commands.at(k + 3) != QLatin1Char('~'))
                            indicator = commands.at(k + 3);
                        break;
                    }
                }
                QString escaped;
                for (QChar d : data) {
                    if (d == QChar(kCaret))
                        escaped += indicator + QStringLiteral("5E");
                    else if (d == QChar(kTilde))
                        escaped += indicator + QStringLiteral("7E");
                    else if (!hasFh && d == indicator)
                        escaped += indicator + QStringLiteral("5F");
                    else
                        escaped += d;
                }
                // Has to go out before the head, since ^FH acts on the field data that follows it.
                if (!hasFh) out += QStringLiteral("^FH");
                data = escaped;
            }
            out += head + data;
            i = end;
            continue;
        }
        if (c == QLatin1Char('^') && startsCommand(text, i, "FS")) {
            out += text.mid(i, 3);
            i += 3;
            // The next field starts here, so a ^FH from the finished field is not taken for its
            // own.
            fieldStart = out.size();
            continue;
        }
        if (c != QChar(kCaret) && c != QChar(kTilde)) out += c;
        ++i;
    }
    return out;
}

}  // namespace

// The list takes ownership of Value, so the caller must not delete it. Returns its zero-based
// position.
int TParametrosEtiquetaList::Add(PParametrosEtiqueta Value) {
    items_.emplace_back(Value);
    return int(items_.size()) - 1;
}

int TParametrosEtiquetaList::Add(const QString& nome, TTipoDados tipo, const QVariant& valor) {
    return Add(new TParametrosEtiqueta{nome, valor, tipo});
}

// Ignores case and returns the first match, so adding a name twice leaves the earlier value in
// force. The pointer still belongs to the list; null means the name is absent.
PParametrosEtiqueta TParametrosEtiquetaList::GetParam(const QString& ParamName) const {
    for (const auto& p : items_)
        if (p->nome.compare(ParamName, Qt::CaseInsensitive) == 0) return p.get();
    return nullptr;
}

namespace doca {

// Whole ids print without decimals and others with a comma: 12.0 gives "12" and 12.5 gives "12,5".
// ImprimeLayout uses this text for messages only and binds the number itself in its query.
QString FormatLayoutId(double id) {
    if (std::floor(id) == id && std::fabs(id) < 1e15) return QString::number(qint64(id));
    QString s = QString::number(id, 'g', 15);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

QVariant ValorParametro(const TParametrosEtiqueta& p) {
    const QVariant& v = p.valor;
    // Checked before the type, so a parameter without a value passes for every type instead of
    // raising the error below.
    if (!v.isValid() || v.isNull()) return {};
    bool ok = true;
    QVariant out;
    switch (p.tipoDados) {
        case TTipoDados::ftString:
            out = v.toString();
            break;
        case TTipoDados::ftInteger:
            out = v.toLongLong(&ok);
            // Text such as "12.0" is not read as an integer directly, but is accepted through the
            // double as 12; "12.5" has a fraction and is rejected.
            if (!ok) {
                const double d = v.toDouble(&ok);
                ok = ok && std::floor(d) == d;
                out = qlonglong(d);
            }
            break;
        case TTipoDados::ftFloat:
            out = v.toDouble(&ok);
            break;
        case TTipoDados::ftDateTime:
            // A plain date becomes midnight of that day; anything else must convert to a valid
            // date and time.
            if (v.typeId() == QMetaType::QDate)
                out = QDateTime(v.toDate(), QTime(0, 0));
            else if (v.canConvert<QDateTime>() && v.toDateTime().isValid())
                out = v.toDateTime();
            else
                ok = false;
            break;
    }
    if (!ok)
        throw Error(QCoreApplication::translate(
                        "TParametrosEtiquetaList",
                        "Atenção Problemas no parâmetro %1 com valor %2 e tipo de dados %3")
                        .arg(p.nome, v.toString(), QString::number(int(p.tipoDados))));
    return out;
}

QString PreencheTemplate(const QString& templateZpl, const pq::Result& rows, int row) {
    QString text = templateZpl;
    for (int c = 0; c < rows.columns(); ++c) {
        const QString column = rows.columnName(c);
        // Templates are written for a database that upper-cases unquoted
        // names, while PostgreSQL lower-cases them: a column named in lower
        // case alone answers to its upper-case name too. Any other difference
        // of case alone still leaves the placeholder as written.
        QStringList names{column};
        if (column != column.toUpper() && column == column.toLower()) names << column.toUpper();
        // The contains test respects case but the replace does not. For column nome, a template
        // with only "Nome" in the placeholder is left alone, while one that also has "NOME" gets
        // both filled.
        for (const QString& name : names) {
            const QString plain = QStringLiteral("<<") + name + QStringLiteral(">>");
            if (text.contains(plain))
                text.replace(plain, markValue(ValueToString(rows.value(row, c))),
                             Qt::CaseInsensitive);
        }
        // Marking comes after the conversion, so a caret or tilde that the conversion produces is
        // escaped too.
        for (const QString& name : names) {
            const QString unicode = QStringLiteral("<<UNICODE ") + name + QStringLiteral(">>");
            if (text.contains(unicode))
                text.replace(unicode, markValue(ConverteHexParaTexto(rows.text(row, c).toLatin1())),
                             Qt::CaseInsensitive);
        }
    }
    // Waits until all columns are in, because one field may mix several values and needs a single
    // ^FH.
    return escapeMarks(text);
}

}  // namespace doca

// Returns true or throws; it never returns false.
bool TParametrosEtiquetaList::ImprimeLayout(doca::pq::Connection& conn, doca::ILabelOutput& output,
                                            const QString& portaImpressora, const QString& sqlFixa,
                                            const QString& resolucao, double idLayout) const {
    using doca::Error;
    const QString id = doca::FormatLayoutId(idLayout);

    // The caller's resolution wins, then the stored setting, and "1" when nothing is stored.
    QString res = resolucao;
    // A stored value that is empty or unknown is reported below, not replaced.
    if (res.isEmpty())
        res = doca::TextoResolucaoImpressora(conn, RetornaEstacao(), RetornaEmpresa(conn).toInt())
                  .value_or(QStringLiteral("1"));

    // A layout whose NOVO_LAYOUT is not 1 is reported as not found, just like a missing id.
    auto layout = conn.exec(R"SQL(
        SELECT SQL, LAYOUT_ETIQUETA, LAYOUT_ETIQUETA_300dpi, LAYOUT_ETIQUETA_600dpi
          FROM tavro_ven.LAYOUT_EXP
         WHERE ID_LAYOUT_EXP = :ID_LAYOUT_EXP
           AND NOVO_LAYOUT = 1
    )SQL",
                            {{"ID_LAYOUT_EXP", idLayout}});
    if (!layout.rows())
        throw Error(
            QCoreApplication::translate("TParametrosEtiquetaList",
                                        "Layout Etiqueta (%1) não localizado. Por favor verifique.")
                .arg(id));
    if (layout.text(0, 0).trimmed().isEmpty())
        throw Error(
            QCoreApplication::translate(
                "TParametrosEtiquetaList",
                "O campo Comando SQL do Layout Etiqueta (%1) está vazio. Por favor verifique.")
                .arg(id));
    static const char* const kDpi[] = {"203 dpi", "300 dpi", "600 dpi"};
    // Doubles as the result column: 0 is the SQL and 1 to 3 are the templates, so "2" reads
    // LAYOUT_ETIQUETA_300dpi and names "300 dpi" in messages. Staying 0 means the resolution is
    // unknown.
    int column = 0;
    if (res == QLatin1String("1") || res == QLatin1String("2") || res == QLatin1String("3"))
        column = res.toInt();
    if (column && layout.text(0, column).trimmed().isEmpty())
        throw Error(QCoreApplication::translate("TParametrosEtiquetaList",
                                                "O campo Código ZPL %1 do Layout Etiqueta (%2) "
                                                "está vazio. Por favor verifique.")
                        .arg(QLatin1String(kDpi[column - 1]), id));
    // Without a template nothing would print: the label must not count as printed.
    if (!column)
        throw Error(QCoreApplication::translate("TParametrosEtiquetaList",
                                                "Resolução da impressora (%1) inválida para o "
                                                "Layout Etiqueta (%2). Por favor verifique.")
                        .arg(res, id));
    const QString templateZpl = layout.text(0, column);

    // The caller's SQL replaces the stored one, yet the stored one must still be filled in, as the
    // check above has already run.
    const QString sql = sqlFixa.isEmpty() ? layout.text(0, 0) : sqlFixa;
    // Kept in a named variable because the view passed to the statement points into its bytes.
    const QByteArray utf8 = sql.toUtf8();
    const doca::pq::NamedStatement statement(
        std::string_view(utf8.constData(), size_t(utf8.size())));
    doca::pq::Params params;
    // Every name in the SQL must be in the list, while list entries the SQL does not use are
    // ignored.
    for (const QString& name : statement.names()) {
        const PParametrosEtiqueta p = GetParam(name);
        if (!p)
            throw Error(QCoreApplication::translate("TParametrosEtiquetaList",
                                                    "Parâmetro (%1) informado no SQL do Layout de "
                                                    "Etiqueta (%2) não previsto na Rotina de "
                                                    "Impressão")
                            .arg(name, id));
        params.set(name, doca::ValorParametro(*p));
    }

    const doca::pq::Result rows = conn.exec(statement, params);
    if (!rows.rows())
        throw Error(QCoreApplication::translate("TParametrosEtiquetaList",
                                                "O Comando SQL do Layout Etiqueta (%1) não "
                                                "retornou dados. Etiqueta não impressa.")
                        .arg(id));
    // EnviaImpressora throws when a label does not go, so the usage date is not updated for that
    // row and later rows are not sent. If the second of three rows fails, the first label has
    // already gone out.
    for (int r = 0; r < rows.rows(); ++r) {
        output.EnviaImpressora(doca::PreencheTemplate(templateZpl, rows, r), portaImpressora);
        AtualizaDataUtilizacaoLayout(conn, idLayout);
    }
    return true;
}
