/*
 * Lists this session's accounting inconsistencies in a grid and prints them as a paged A4 report.
 * The constructor joins query, grid and print button and prepares the report's header texts; the
 * rows are fetched by Q_Inconsistencia_Reopen, which also widens the columns to fit them. Printing
 * goes from B_ImprimeClick through the preview to Relatorio. Grid and report share one query, so
 * Relatorio moves its cursor and puts it back afterwards.
 */
#include "framework/U_ProcessarContabilizacaoInconsistencia.h"

#include <QDateTime>
#include <QEvent>
#include <QHeaderView>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QStyle>
#include <QTableView>

#include "core/Dialogs.h"
#include "core/EventGuard.h"
#include "core/Formatters.h"
#include "session/Database.h"
#include "session/U_TAVRO.h"

namespace {

// This session's rows only: other terminals may be showing theirs.
const char* const kQ_Inconsistencia = R"(select i.*,
       substr(i.descricao_erro, 1, 250) descricao
  from tavro_fis.inconsistencia_contabilizacao i
 where i.id_sessao = tavro_fis.pkg_inconsistencia_contabil__sessao()
order by i.data,
         i.especie)";

// Report columns: field and x position in millimetres.
struct Coluna {
    const char* field;
    double x;
};
// The order must match the titles in Relatorio, which pairs them by index. The description has to
// stay last, at index 5: the first five are drawn on one line, and it alone wraps in the width
// that is left.
constexpr Coluna kColunas[] = {{"CODIGO_EMPRESA", 0}, {"DATA", 18},      {"CHAVE", 40},
                               {"ESPECIE", 58},       {"DOCUMENTO", 88}, {"DESCRICAO_ERRO", 120}};

}  // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* parent)
    : doca::TF_Single_Form5(parent) {
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    resize(760, 420);

    // The print button comes before the base's "Sair".
    B_Imprime = AddSpeedButton(QStringLiteral("B_Imprime"), {}, {},
                               Glyph(QStyle::SP_DialogSaveButton), true);

    Q_Inconsistencia = new doca::TQuery(this);
    Q_Inconsistencia->setObjectName(QStringLiteral("Q_Inconsistencia"));
    Q_Inconsistencia->SQL = QString::fromUtf8(kQ_Inconsistencia).split(QLatin1Char('\n'));

    // The designed widgets go into the base form's client area. cxGrid1 exists only from here on,
    // so everything that touches the grid comes after this call.
    setupUi(ClientArea);
    cxGrid1->setReadOnly(true);
    cxGrid1->setFooterVisible(true);
    cxGrid1->setDataSet(Q_Inconsistencia);
    // The description takes what the other columns leave.
    cxGrid1->view()->horizontalHeader()->setStretchLastSection(true);

    connect(B_Imprime, &QToolButton::clicked, this, doca::guard([this] { B_ImprimeClick(); }));

    // Needs both the print button and the grid, hence its place after they are created.
    RetranslateUi();
    FormCreate();
}

void TF_ProcessarContabilizacaoInconsistencia::RetranslateUi() {
    TF_Single_Form5::RetranslateUi();
    // The caption lives in the form's content; the window shows it.
    retranslateUi(ClientArea);
    setWindowTitle(ClientArea->windowTitle());
    B_Imprime->setText(tr("&Imprime"));
    B_Imprime->setToolTip(tr("Imprimir o relatório"));
    doca::TGridColumn empresa(tr("Empresa"), "CODIGO_EMPRESA", 76);
    empresa.Footer = doca::FooterKind::Count;
    empresa.FooterFormat = QStringLiteral("Total:,0");
    // The columns are set again as a whole, because their titles are translated texts fixed when
    // each column is built.
    cxGrid1->model()->setColumns({empresa,
                                  {tr("Data"), "DATA", 74},
                                  {tr("Chave"), "CHAVE", 69},
                                  {tr("Espécie"), "ESPECIE", 126},
                                  {tr("Documento"), "DOCUMENTO", 146},
                                  {tr("Descrição"), "DESCRICAO"}});
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate() {
    // Company and period are read once, when the form is built, and every print of this form uses
    // them. The period has the same day at both ends.
    sEmpresaContabil = RetornaNomeEmpresa(RetornaEmpresa().toDouble());
    const QString hoje = doca::FormatShortDate(DataHoraServidor().date());
    sPeriodoContabil = hoje + QStringLiteral(" a ") + hoje;
}

void TF_ProcessarContabilizacaoInconsistencia::Q_Inconsistencia_Reopen() {
    // Closing first makes Open run the select again instead of keeping the rows already read.
    Q_Inconsistencia->Close();
    Q_Inconsistencia->Open();
    // The design's widths are a minimum: a date in this font needs more
    // than 74 px, and a cut date or key is no use to the accountant.
    QTableView* view = cxGrid1->view();
    // The last column is left out because it stretches over the remaining width.
    const int ultima = cxGrid1->model()->columnCount() - 1;
    // A column only grows: with a width of 74, a hint of 90 makes it 90 and a hint of 50 leaves it
    // at 74. The cast is needed because QTableView makes sizeHintForColumn protected, while its
    // base class has it public.
    for (int c = 0; c < ultima; ++c)
        view->setColumnWidth(c,
                             std::max(view->columnWidth(c),
                                      static_cast<QAbstractItemView*>(view)->sizeHintForColumn(c)));
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(6.35, 6.35, 6.35, 19.05), QPageLayout::Millimeter));
    // Without a printer the report goes to a PDF file.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
            QStringLiteral("/Inconsistencias_Contabilizacao.pdf"));
    }
    bool handled = false;
    doca::Dialogs::intercept(
        {doca::DialogKind::Other, doca::MsgDlgType::Custom,
         tr("Relação Inconsistências Contabilização"), sEmpresaContabil, doca::MsgDlgButtons::Ok},
        &handled);
    // A handled dialog ends here, with no preview opened and nothing painted.
    if (handled) return;
    QPrintPreviewDialog preview(&printer, this);
    // The preview asks for the pages when it opens and again when its settings change, so
    // Relatorio can run several times and must start afresh on each call.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* p) { Relatorio(*p); });
    preview.exec();
}

void TF_ProcessarContabilizacaoInconsistencia::Relatorio(QPagedPaintDevice& device) {
    // Set before the painter opens the device, so that the first page already has this layout.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(6.35, 6.35, 6.35, 19.05), QPageLayout::Millimeter));
    // Before printing the labels take the company and the period.
    pplbEmpresa = sEmpresaContabil;
    pplbPeriodo = sPeriodoContabil;

    QPainter p(&device);
    // Device pixels in a millimetre. At 1200 dpi it is about 47.24, so the column at 18 mm starts
    // at pixel 850.
    const double mm = device.logicalDpiX() / 25.4;
    // Only the width and height are used, since the painter's origin already lies at the corner
    // inside the margins.
    const QRect page = device.pageLayout().paintRectPixels(device.logicalDpiX());
    const int width = page.width();
    const int bottom = page.height();
    const QStringList titulos = {tr("Empresa"), tr("Data"),      tr("Chave"),
                                 tr("Espécie"), tr("Documento"), tr("Descrição")};
    const QFont normal(QStringLiteral("DejaVu Sans"), 8);
    QFont negrito = normal;
    negrito.setBold(true);
    QFont titulo = normal;
    titulo.setPointSize(12);
    titulo.setBold(true);

    int pagina = 1;
    int y = 0;
    // Draws the page's heading from the top and leaves y where the first row goes. It also leaves
    // the normal font set, which the measuring and the rows after it rely on.
    auto cabecalho = [&] {
        p.setFont(titulo);
        const int h = p.fontMetrics().height();
        p.drawText(QRect(0, 0, width, h), Qt::AlignCenter,
                   tr("Relação Inconsistências Contabilização"));
        y = h + int(mm);
        p.drawLine(0, y, width, y);
        y += int(2 * mm);
        p.setFont(negrito);
        const int lh = p.fontMetrics().height();
        p.drawText(0, y + p.fontMetrics().ascent(), tr("Empresa:"));
        p.drawText(0, y + lh + p.fontMetrics().ascent(), tr("Período:"));
        p.setFont(normal);
        p.drawText(int(20 * mm), y + p.fontMetrics().ascent(), pplbEmpresa);
        p.drawText(int(20 * mm), y + lh + p.fontMetrics().ascent(), pplbPeriodo);
        y += 2 * lh + int(2 * mm);
        p.setFont(negrito);
        for (int c = 0; c < titulos.size(); ++c)
            p.drawText(int(kColunas[c].x * mm), y + p.fontMetrics().ascent(), titulos[c]);
        y += p.fontMetrics().height();
        p.drawLine(0, y, width, y);
        y += int(mm);
        p.setFont(normal);
    };
    // Draws upwards from the bottom edge and does not touch y. It prints the page number as it
    // stands, so it must run before pagina is raised.
    auto rodape = [&] {
        p.setFont(normal);
        const int h = p.fontMetrics().height();
        const QRect linha(0, bottom - h, width, h);
        p.drawLine(0, bottom - h - int(mm), width, bottom - h - int(mm));
        p.drawText(linha, Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Tavro - Sistemas Corporativos - RB"));
        p.drawText(linha, Qt::AlignHCenter | Qt::AlignVCenter,
                   tr("Emissão: %1").arg(doca::FormatShortDateTime(QDateTime::currentDateTime())));
        p.drawText(linha, Qt::AlignRight | Qt::AlignVCenter, tr("Pag.: %1").arg(pagina));
    };

    cabecalho();
    // Rows stop two text lines and 2 mm above the bottom. The footer takes one line and 1 mm of
    // that, and the rest keeps the rows clear of its rule.
    const int limite = bottom - 2 * p.fontMetrics().height() - int(2 * mm);
    const int descX = int(kColunas[5].x * mm);
    // Remembers the grid's current row, as the loop below moves the shared cursor to the end.
    const int atual = Q_Inconsistencia->RecNo();
    for (Q_Inconsistencia->First(); !Q_Inconsistencia->Eof(); Q_Inconsistencia->Next()) {
        const QString descricao = Q_Inconsistencia->FieldByName("DESCRICAO_ERRO").AsString();
        // Measures the wrapped description without drawing it; the height of 100000 is just room
        // enough not to limit the result.
        const QRect caixa =
            p.boundingRect(QRect(descX, 0, width - descX, 100000), Qt::TextWordWrap, descricao);
        // An empty description still takes one line, which the other five fields need.
        const int h = std::max(caixa.height(), p.fontMetrics().height());
        // The whole row is checked before any of it is drawn, so a row that does not fit moves
        // complete to the next page. The old page gets its footer first, while the painter is
        // still on it.
        if (y + h > limite && y > 0) {
            rodape();
            device.newPage();
            ++pagina;
            cabecalho();
        }
        const int base = y + p.fontMetrics().ascent();
        for (int c = 0; c < 5; ++c)
            p.drawText(int(kColunas[c].x * mm), base,
                       Q_Inconsistencia->FieldByName(kColunas[c].field).AsString());
        p.drawText(QRect(descX, y, width - descX, h), Qt::TextWordWrap, descricao);
        y += h + int(mm / 2);
    }
    if (atual > 0) Q_Inconsistencia->setRecNo(atual);
    // The loop closes a page only when another follows, so the last one gets its footer here. With
    // no rows this still gives one page with heading and footer.
    rodape();
}
