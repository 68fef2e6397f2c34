/*
 * Builds two dialogs that pick packages of printer graphics and send their files to the printer
 * port. The first ticks the packages that the current layouts need, writes the ticked ones to
 * TAVRO.CLAUSULA_IN under key 1 and opens Q_GrfItem over them. The second works on that same open
 * Q_GrfItem: it sends each ticked file, writes a log row and leaves the outcome in the row's
 * STATUS. Key 99 of the same table carries the layouts in use and has to be filled before the
 * first dialog is shown.
 */
#include "labels/U_ImpressaoEtiquetaInternaGRF.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>

#include "core/Dialogs.h"
#include "core/EventGuard.h"
#include "labels/U_ImpressaoEtiquetas.h"
#include "labels/U_PortaImpressao.h"
#include "labels/U_VisualizaEtiqueta.h"
#include "session/Database.h"
#include "session/U_TAVRO.h"

namespace {

// Each package starts with SELECIONADO 0; the ticks are then set in the cached rows. The order by
// ID_PACOTE_GRF is part of the contract with FormShow, which walks this list beside kQ_ExpGRF.
const char* const kQ_Grf = R"(select 0 as SELECIONADO,
       g.*
  from tavro_pcp.PACOTE_GRF g
order by g.ID_PACOTE_GRF)";

// The layouts come from key 99 of CLAUSULA_IN, which this dialog reads and clears but does not
// fill. With no rows under that key the list is empty and b_Visualizar stays disabled.
const char* const kQ_Layout = R"(select l.ID_LAYOUT_EXP,
       l.DESCRICAO
  from tavro_ven.LAYOUT_EXP l
 where l.ID_LAYOUT_EXP in (select c.NUMERO from TAVRO.CLAUSULA_IN c where c.CHAVE = 99)
order by l.ID_LAYOUT_EXP)";

// Distinct: two layouts may need one package, and the walk in FormShow
// expects each package once.
const char* const kQ_ExpGRF = R"(select distinct e.ID_PACOTE_GRF
  from tavro_ven.LAYOUT_EXP_GRF e
 where e.ID_LAYOUT_EXP in (select c.NUMERO from TAVRO.CLAUSULA_IN c where c.CHAVE = 99)
order by e.ID_PACOTE_GRF)";

// Reads the packages that btnConfirmarClick put under key 1. Here SELECIONADO starts at 1, so the
// files are ticked from the start, unlike the packages. STATUS starts as 254 blanks and is
// overwritten in the cached rows as the files are sent. A package without files gives no row.
const char* const kQ_GrfItem = R"(select 1 as SELECIONADO,
       a.ID_ARQUIVOS_GRF,
       a.NOME_ARQUIVO,
       rpad(' ', 254) as STATUS,
       p.DESCRICAO as DESCRICAO_PACOTE
  from tavro_pcp.ARQUIVOS_GRF a
  join tavro_pcp.PACOTE_GRF p on p.ID_PACOTE_GRF = a.ID_PACOTE_GRF
 where a.ID_PACOTE_GRF in (select c.NUMERO from TAVRO.CLAUSULA_IN c where c.CHAVE = 1)
order by a.ID_PACOTE_GRF)";

const char* const kQ_ArqGRF = R"(select a.ARQUIVO
  from tavro_pcp.ARQUIVOS_GRF a
 where a.ID_ARQUIVOS_GRF = :ID_ARQUIVOS_GRF)";

// The key comes from a sequence, the time is the database server's cut to whole seconds, and the
// user is the database role of the session, so only the file, the station and the port come from
// the program.
const char* const kQ_Log = R"(insert into tavro_pcp.arquivos_grf_impressao
  (id_arquivos_grf_impressao, id_arquivos_grf, descricao_pacote, nome_arquivo,
   data_impressao, usuario_impressao, estacao_trabalho, porta_impressao)
values
  (nextval('tavro_pcp.sq_arquivos_grf_impressao'), :ID_ARQUIVOS_GRF, :DESCRICAO_PACOTE,
   :NOME_ARQUIVO, LOCALTIMESTAMP(0), trim(current_user), :ESTACAO, :PORTA))";

// The query is handed to `owner`, so the forms keep plain pointers to it. SQL is a list of lines,
// hence the split of the literal at its line ends.
doca::TQuery* query(QObject* owner, const char* name, const char* sql, bool cached) {
    auto* q = new doca::TQuery(owner);
    q->setObjectName(QString::fromLatin1(name));
    q->SQL = QString::fromUtf8(sql).split(QLatin1Char('\n'));
    // The ticks and statuses stay in the cache: nothing is written back.
    q->CachedUpdates = cached;
    return q;
}

// Writes one field of the current row and posts at once, so the dataset is back out of edit mode
// when the caller moves on. The caller has to place the cursor first.
void setaCampo(doca::TQuery* q, const char* campo, const QVariant& valor) {
    q->Edit();
    q->FieldByName(QString::fromLatin1(campo)).setValue(valor);
    q->Post();
}

// The tick column drawn as a check box: 1 checked, anything else not.
class MarcaDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Draws the cell in two passes. The style first paints the background and selection with the
    // text emptied, so the 0 or 1 does not show, and then the check box goes on top with its state
    // read from the same cell.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem fundo = option;
        initStyleOption(&fundo, index);
        fundo.text.clear();
        QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &fundo, painter, option.widget);
        QStyleOptionButton caixa;
        // Centred in the cell by its own size: the style's indicator rect
        // for an empty option is offset and would cross into the next row.
        const QSize tamanho(style->pixelMetric(QStyle::PM_IndicatorWidth, &caixa, option.widget),
                            style->pixelMetric(QStyle::PM_IndicatorHeight, &caixa, option.widget));
        caixa.rect = QStyle::alignedRect(option.direction, Qt::AlignCenter, tamanho, option.rect);
        caixa.state =
            QStyle::State_Enabled |
            (index.data(Qt::EditRole).toInt() == 1 ? QStyle::State_On : QStyle::State_Off);
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &caixa, painter, option.widget);
    }
};

// A click on the tick column toggles it.
void ligaMarcacao(doca::TDBGrid* grid, doca::TQuery* q) {
    // The delegate is parented to the grid because a Qt view does not take ownership of the
    // delegates it is given.
    grid->view()->setItemDelegateForColumn(0, new MarcaDelegate(grid));
    // The row clicked in the view is mapped to the dataset's row before the toggle, since the two
    // need not be the same number. With the grid as context object, the connection ends together
    // with the grid.
    QObject::connect(grid->view(), &QTableView::clicked, grid, [grid, q](const QModelIndex& i) {
        if (i.column() != 0) return;
        doca::guarded([&] {
            TF_ImpressaoEtiquetaInternaGRF::AlternaSelecionado(q,
                                                               grid->model()->toDataRow(i.row()));
        });
    });
}

}  // namespace

// ---------------------------------------------------------------------------

TF_ImpressaoEtiquetaInternaGRF::TF_ImpressaoEtiquetaInternaGRF(QWidget* parent)
    : doca::TF_Single_Form5(parent) {
    setObjectName(QStringLiteral("F_ImpressaoEtiquetaInternaGRF"));
    resize(560, 420);
    btnPorta =
        AddSpeedButton(QStringLiteral("btnPorta"), {}, {}, Glyph(QStyle::SP_DriveNetIcon), true);
    btnConfirmar = AddSpeedButton(QStringLiteral("btnConfirmar"), {}, {},
                                  Glyph(QStyle::SP_ArrowForward), true);

    Q_Grf = query(this, "Q_Grf", kQ_Grf, true);
    Q_Layout = query(this, "Q_Layout", kQ_Layout, false);
    Q_ExpGRF = query(this, "Q_ExpGRF", kQ_ExpGRF, false);
    Q_GrfItem = query(this, "Q_GrfItem", kQ_GrfItem, true);

    setupUi(ClientArea);
    // Read-only stops typing in the cells. The ticks still change, because ligaMarcacao and the
    // three selection buttons write to the dataset itself and not through a cell editor.
    grdGRF->setReadOnly(true);
    grdGRF->setDataSet(Q_Grf);
    ligaMarcacao(grdGRF, Q_Grf);
    grdLayout->setReadOnly(true);
    grdLayout->setDataSet(Q_Layout);

    connect(btnConfirmar, &QToolButton::clicked, this,
            doca::guard([this] { btnConfirmarClick(); }));
    connect(btnPorta, &QToolButton::clicked, this, doca::guard([this] { btnPortaClick(); }));
    connect(b_SelecionarTodos, &QPushButton::clicked, this,
            doca::guard([this] { b_SelecionarTodosClick(); }));
    connect(b_DesmarcarTodos, &QPushButton::clicked, this,
            doca::guard([this] { b_DesmarcarTodosClick(); }));
    connect(b_InverterSelecao, &QPushButton::clicked, this,
            doca::guard([this] { b_InverterSelecaoClick(); }));
    connect(b_Visualizar, &QPushButton::clicked, this,
            doca::guard([this] { b_VisualizarClick(); }));
    // The buttons were created with empty texts and the grids have no columns yet, so this call is
    // what gives them both. It has to follow setupUi, which creates the grids.
    RetranslateUi();
}

void TF_ImpressaoEtiquetaInternaGRF::RetranslateUi() {
    TF_Single_Form5::RetranslateUi();
    if (!btnPorta) return;  // the base's call, before the controls exist
    retranslateUi(ClientArea);
    setWindowTitle(ClientArea->windowTitle());
    btnConfirmar->setText(tr("&Arquivos"));
    btnConfirmar->setToolTip(tr("Envia .GRF para a Impressora"));
    btnPorta->setText(tr("&Porta"));
    btnPorta->setToolTip(tr("Porta Impressora"));
    doca::TGridColumn sel(QString(), QStringLiteral("SELECIONADO"), 30);
    sel.Alignment = Qt::AlignCenter;
    grdGRF->model()->setColumns({sel,
                                 {tr("Código Pacote"), QStringLiteral("ID_PACOTE_GRF"), 105},
                                 {tr("Descrição Pacote"), QStringLiteral("DESCRICAO"), 300}});
    grdLayout->model()->setColumns({{tr("Código"), QStringLiteral("ID_LAYOUT_EXP"), 70},
                                    {tr("Descrição"), QStringLiteral("DESCRICAO"), 350}});
}

// Each show runs the queries again, so ticks left from an earlier show are dropped and the
// selection is worked out afresh from the layouts now under key 99.
void TF_ImpressaoEtiquetaInternaGRF::FormShow() {
    TF_Single_Form5::FormShow();
    Q_Grf->Close();
    Q_Grf->Open();
    Q_Layout->Close();
    Q_Layout->Open();
    btnConfirmar->setEnabled(!Q_Grf->IsEmpty());
    b_Visualizar->setEnabled(!Q_Layout->IsEmpty());
    if (!Q_Grf->IsEmpty()) {
        // Both lists are ordered by package: tick the packages the layouts need.
        Q_Grf->DisableControls();
        Q_ExpGRF->Close();
        Q_ExpGRF->Open();
        Q_Grf->First();
        Q_ExpGRF->First();
        const int passos = Q_Grf->RecordCount();
        // A merge of two ordered lists: on a mismatch only Q_Grf moves, on a match the row is
        // ticked and both move. With packages 1, 2, 3, 5 and needed 2, 5, the passes skip 1, tick
        // 2, skip 3, tick 5 and stop because Q_ExpGRF is at its end. Changing the order of either
        // query would break the matching.
        for (int i = 0; i < passos && !Q_Grf->Eof() && !Q_ExpGRF->Eof(); ++i) {
            if (Q_Grf->FieldByName(QStringLiteral("ID_PACOTE_GRF")).AsString() !=
                Q_ExpGRF->FieldByName(QStringLiteral("ID_PACOTE_GRF")).AsString()) {
                Q_Grf->Next();
            } else {
                setaCampo(Q_Grf, "SELECIONADO", 1);
                Q_Grf->Next();
                Q_ExpGRF->Next();
            }
        }
        // The grid was detached during the walk so that it did not follow each step of the cursor.
        // It is attached again before the return to the first row, which it then shows.
        Q_Grf->EnableControls();
        Q_Grf->First();
    }
    PageControl1->setCurrentIndex(0);
}

void TF_ImpressaoEtiquetaInternaGRF::btnPortaClick() {
    TF_PortaImpressao porta(this);
    porta.exec();
}

// The resolution is looked up for this station and the company of the connection, so the preview
// depends on the terminal as well as on the focused layout.
void TF_ImpressaoEtiquetaInternaGRF::b_VisualizarClick() {
    if (!Q_Layout->Active() || Q_Layout->IsEmpty()) return;
    doca::pq::Connection& conn = doca::ConnectionOf(doca::kDataBase);
    doca::VisualizaLayout(
        this, conn, Q_Layout->FieldByName(QStringLiteral("ID_LAYOUT_EXP")).AsFloat(),
        doca::ResolucaoImpressoraTerminal(conn, RetornaEstacao(), RetornaEmpresa(conn).toInt()));
}

void TF_ImpressaoEtiquetaInternaGRF::B_SairClick() {
    // Removes the layout codes of key 99, so that they do not remain for the next use of the table
    // under that key.
    LimpaClausulaIn(99);
    close();
}

void TF_ImpressaoEtiquetaInternaGRF::btnConfirmarClick() {
    // Key 1 is emptied before anything else, so packages from an earlier click cannot join the new
    // selection, and an early return leaves no rows behind.
    LimpaClausulaIn(1);
    bool existe = false;
    const QString porta = doca::LePortaImpressao(&existe);
    if (!existe) {
        doca::Dialogs::messageDlg(tr("A porta de impressão não foi selecionada!"),
                                  doca::MsgDlgType::Error, doca::MsgDlgButtons::Ok);
        return;
    }
    // Reads by row number with ValueAt instead of moving the cursor, so the focused row in the
    // grid stays where the user left it.
    for (int row = 0; row < Q_Grf->RecordCount(); ++row)
        if (Q_Grf->ValueAt(row, QStringLiteral("SELECIONADO")).toInt() == 1)
            InsereClausulaIn(
                1, QVariant(Q_Grf->ValueAt(row, QStringLiteral("ID_PACOTE_GRF")).toDouble()));
    // The query has to be reopened after key 1 is filled, since its rows depend on that key. This
    // also resets ticks and statuses changed by a previous send. An empty result means either that
    // no package was ticked or that the ticked ones have no files.
    Q_GrfItem->Close();
    Q_GrfItem->Open();
    if (Q_GrfItem->IsEmpty()) {
        doca::Dialogs::messageDlg(tr("É Necessário selecionar ao menos um pacote com arquivo!"),
                                  doca::MsgDlgType::Warning, doca::MsgDlgButtons::Ok);
        return;
    }
    // The dialog borrows Q_GrfItem, which stays owned by this form. exec returns only when the
    // dialog ends, so the query outlives it. The port is copied once, and a later change in the
    // port screen does not reach a dialog already open.
    TF_ImpressaoEtiquetaInternaGRF_Enviar enviar(Q_GrfItem, this);
    enviar.sPorta = porta;
    enviar.exec();
}

// `row` counts from 0 while record numbers count from 1, so row 4 becomes record 5. Rows outside
// the dataset are ignored. The toggled row is left as the current one.
void TF_ImpressaoEtiquetaInternaGRF::AlternaSelecionado(doca::TQuery* q, int row) {
    if (row < 0 || row >= q->RecordCount()) return;
    q->setRecNo(row + 1);
    setaCampo(q, "SELECIONADO",
              q->FieldByName(QStringLiteral("SELECIONADO")).AsInteger() == 1 ? 0 : 1);
}

// `novo` maps a row's present tick to its new one. The walk moves the cursor because setaCampo
// writes to the current row, and the record that was current is restored afterwards. On an empty
// dataset the loop does not run.
void TF_ImpressaoEtiquetaInternaGRF::MarcaTodos(int (*novo)(const QVariant&)) {
    const int atual = Q_Grf->RecNo();
    Q_Grf->First();
    while (!Q_Grf->Eof()) {
        setaCampo(Q_Grf, "SELECIONADO",
                  novo(Q_Grf->FieldByName(QStringLiteral("SELECIONADO")).Value()));
        Q_Grf->Next();
    }
    if (atual > 0) Q_Grf->setRecNo(atual);
}

void TF_ImpressaoEtiquetaInternaGRF::b_SelecionarTodosClick() {
    MarcaTodos([](const QVariant&) { return 1; });
}
void TF_ImpressaoEtiquetaInternaGRF::b_DesmarcarTodosClick() {
    MarcaTodos([](const QVariant&) { return 0; });
}
void TF_ImpressaoEtiquetaInternaGRF::b_InverterSelecaoClick() {
    // A 0 becomes 1, and 1 or any other number becomes 0. A null tick also ends as 0, which the
    // explicit null test ensures since a null converts to 0.
    MarcaTodos([](const QVariant& v) { return v.toInt() == 0 && !v.isNull() ? 1 : 0; });
}

// ---------------------------------------------------------------------------

TF_ImpressaoEtiquetaInternaGRF_Enviar::TF_ImpressaoEtiquetaInternaGRF_Enviar(doca::TQuery* itens,
                                                                             QWidget* parent)
    : doca::TF_Single_Form5(parent), Q_GrfItem(itens) {
    setObjectName(QStringLiteral("F_ImpressaoEtiquetaInternaGRF_Enviar"));
    resize(640, 460);
    btnConfirmar = AddSpeedButton(QStringLiteral("btnConfirmar"), {}, {},
                                  Glyph(QStyle::SP_ArrowForward), true);
    Q_ArqGRF = query(this, "Q_ArqGRF", kQ_ArqGRF, false);
    Q_Log = query(this, "Q_Log", kQ_Log, false);

    setupUi(ClientArea);
    grdGRFItem->setReadOnly(true);
    grdGRFItem->setDataSet(Q_GrfItem);
    ligaMarcacao(grdGRFItem, Q_GrfItem);

    connect(btnConfirmar, &QToolButton::clicked, this,
            doca::guard([this] { btnConfirmarClick(); }));
    RetranslateUi();
}

void TF_ImpressaoEtiquetaInternaGRF_Enviar::RetranslateUi() {
    TF_Single_Form5::RetranslateUi();
    if (!btnConfirmar) return;  // the base's call, before the controls exist
    retranslateUi(ClientArea);
    setWindowTitle(ClientArea->windowTitle());
    btnConfirmar->setText(tr("&Enviar"));
    btnConfirmar->setToolTip(tr("Envia .GRF para a Impressora"));
    doca::TGridColumn sel(QString(), QStringLiteral("SELECIONADO"), 30);
    sel.Alignment = Qt::AlignCenter;
    grdGRFItem->model()->setColumns({sel,
                                     {tr("Arquivo GRF"), QStringLiteral("NOME_ARQUIVO"), 150},
                                     {tr("ID"), QStringLiteral("ID_ARQUIVOS_GRF"), 50},
                                     {tr("Pacote"), QStringLiteral("DESCRICAO_PACOTE"), 150},
                                     {tr("Status"), QStringLiteral("STATUS"), 200}});
}

// TSPRN and PRN, compared in exact case, go to the default print queue as plain text; the empty
// name selects that queue. Other names are opened as a port. Fecha must follow Escreve because it
// is where a network printer's refusal shows up. If Escreve raises, the destructor of `saida`
// closes the port. No line end is added to the file.
void TF_ImpressaoEtiquetaInternaGRF_Enviar::Envia(const QByteArray& dados) {
    if (sPorta == QLatin1String("TSPRN") || sPorta == QLatin1String("PRN")) {
        doca::ImprimeCups(QString(), dados, "text/plain");
        return;
    }
    doca::PortaSaida saida;
    saida.Abre(sPorta);
    saida.Escreve(dados);
    saida.Fecha();
}

void TF_ImpressaoEtiquetaInternaGRF_Enviar::btnConfirmarClick() {
    Memo1->clear();
    bool algum = false;
    for (int row = 0; row < Q_GrfItem->RecordCount(); ++row)
        if (Q_GrfItem->ValueAt(row, QStringLiteral("SELECIONADO")).toInt() == 1) algum = true;
    if (!algum) {
        doca::Dialogs::messageDlg(tr("É Necessário selecionar ao menos um arquivo!"),
                                  doca::MsgDlgType::Warning, doca::MsgDlgButtons::Ok);
        return;
    }
    const QString estacao = RetornaEstacao();
    int falhas = 0;
    Q_GrfItem->First();
    while (!Q_GrfItem->Eof()) {
        if (Q_GrfItem->FieldByName(QStringLiteral("SELECIONADO")).AsInteger() != 1) {
            Q_GrfItem->Next();
            continue;
        }
        const QString nome = Q_GrfItem->FieldByName(QStringLiteral("NOME_ARQUIVO")).AsString();
        try {
            // The generic queue is not accepted for these files. The throw goes to the outer catch
            // below, so the file is marked as failed and counted, and the loop goes on to the next
            // ticked file, which gives the same message.
            if (sPorta.compare(QLatin1String("GENERIC"), Qt::CaseInsensitive) == 0) {
                const QString erro = tr("Porta inválida! (%1)").arg(sPorta);
                doca::Dialogs::messageDlg(erro, doca::MsgDlgType::Error, doca::MsgDlgButtons::Ok);
                throw doca::Error(erro);
            }
            Q_ArqGRF->Close();
            Q_ArqGRF->ParamByName(QStringLiteral("ID_ARQUIVOS_GRF"))
                .setValue(Q_GrfItem->FieldByName(QStringLiteral("ID_ARQUIVOS_GRF")).Value());
            Q_ArqGRF->Open();
            const QByteArray dados =
                Q_ArqGRF->FieldByName(QStringLiteral("ARQUIVO")).AsString().toUtf8();
            try {
                Envia(dados);
            } catch (const doca::ErroPorta& e) {
                // A port that would not open gets its own wording and is settled here. Errors from
                // the later stages are raised again and reach the outer catch, which reports their
                // own message. This branch moves to the next row itself because the continue skips
                // the Next at the foot of the loop.
                if (e.etapa() != doca::ErroPorta::Etapa::Abrir) throw;
                Memo1->appendPlainText(tr("FALHA: Acesso Negado. Arquivo %1").arg(nome));
                setaCampo(Q_GrfItem, "STATUS", tr("Falhou"));
                ++falhas;
                Q_GrfItem->Next();
                continue;
            }
            Memo1->appendPlainText(tr("SUCESSO: Arquivo %1 OK!").arg(nome));
            // A sent file loses its tick in the same post that sets its status, so pressing the
            // button again sends just the files still ticked, which include those that could not
            // be opened.
            Q_GrfItem->Edit();
            Q_GrfItem->FieldByName(QStringLiteral("SELECIONADO")).setValue(0);
            Q_GrfItem->FieldByName(QStringLiteral("STATUS")).setValue(tr("Enviado com sucesso!"));
            Q_GrfItem->Post();
            Q_Log->ParamByName(QStringLiteral("ID_ARQUIVOS_GRF"))
                .setValue(Q_GrfItem->FieldByName(QStringLiteral("ID_ARQUIVOS_GRF")).Value());
            Q_Log->ParamByName(QStringLiteral("DESCRICAO_PACOTE"))
                .setValue(Q_GrfItem->FieldByName(QStringLiteral("DESCRICAO_PACOTE")).Value());
            Q_Log->ParamByName(QStringLiteral("NOME_ARQUIVO")).setValue(nome);
            Q_Log->ParamByName(QStringLiteral("ESTACAO")).setValue(estacao);
            Q_Log->ParamByName(QStringLiteral("PORTA")).setValue(sPorta);
            Q_Log->ExecSQL();
        } catch (const std::exception& e) {
            Memo1->appendPlainText(tr("FALHA: %1. Arquivo %2").arg(doca::messageOf(e), nome));
            // The error may have come between Edit and Post. The pending edit is cancelled first,
            // so that setaCampo starts from a row at rest and writes just the status.
            if (Q_GrfItem->State() != doca::DataSetState::Browse) Q_GrfItem->Cancel();
            setaCampo(Q_GrfItem, "STATUS", tr("Falhou"));
            ++falhas;
        }
        Q_GrfItem->Next();
    }
    Q_GrfItem->First();
    if (falhas > 0)
        doca::Dialogs::messageDlg(
            tr("Procedimento de Envio concluído com falhas, verifique e tente novamente!"),
            doca::MsgDlgType::Warning, doca::MsgDlgButtons::Ok);
    else
        doca::Dialogs::messageDlg(tr("Procedimento de Envio concluído!"),
                                  doca::MsgDlgType::Information, doca::MsgDlgButtons::Ok);
}
