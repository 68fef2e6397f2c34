/*
 * Shows what became of the labels sent and lets the operator print them again. The embedded widget
 * and the modal list both listen to LabelJobNotifier: the widget keeps the last state and a count,
 * the list rereads its rows, and neither queries again for a label that was merely sent. Reprints
 * go to ReimprimeTrabalhos with connection parameters and a callback, and since the window may be
 * gone when that callback runs, it holds a QPointer. The ids of the new jobs travel back through
 * reimpressaoTerminada, from the list to the widget and on to the screen.
 */
#include "labels/U_EstadoEtiquetas.h"

#include <QAbstractItemView>
#include <QAction>
#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

#include "core/Dialogs.h"
#include "core/EventGuard.h"
#include "framework/DataSet.h"
#include "framework/DataSetModel.h"
#include "session/Database.h"
#include "session/U_TAVRO.h"

using namespace doca;

namespace {

pq::Connection& conexao() {
    return ConnectionOf(QString::fromLatin1(kDataBase));
}

}  // namespace

// ---------------------------------------------------------------- the state widget

TEstadoEtiquetas::TEstadoEtiquetas(QWidget* parent, std::function<QVariant()> lote)
    : QFrame(parent), lote_(std::move(lote)) {
    setupUi(this);
    setObjectName(QStringLiteral("EstadoEtiquetas"));
    connect(btnNaoImpressas, &QPushButton::clicked, this, guard([this] { MostraNaoImpressas(); }));
    // The job id is not filtered, so the widget follows every job the notifier announces, not only
    // those started from its own screen.
    connect(&LabelJobNotifier::instance(), &LabelJobNotifier::estadoEtiqueta, this,
            &TEstadoEtiquetas::mostraEstado);
    retranslate();
    // What an earlier session left not printed shows from the start.
    guarded([this] { atualizaContagem(); });
}

// Without a layout the widget is made but not placed, and without a view no reprint action is
// added. The parent given here owns it.
TEstadoEtiquetas* TEstadoEtiquetas::Instala(QWidget* parent, QBoxLayout* layout,
                                            QAbstractItemView* view, QMenu* menu,
                                            std::function<QVariant()> lote) {
    auto* w = new TEstadoEtiquetas(parent, std::move(lote));
    if (layout) layout->addWidget(w);
    if (view) w->InstalaReimpressao(view, menu);
    return w;
}

QAction* TEstadoEtiquetas::InstalaReimpressao(QAbstractItemView* view, QMenu* menu,
                                              std::function<qlonglong(const QModelIndex&)> idItem) {
    auto* acao = new QAction(tr("Reimprimir Etiqueta"),
                             menu ? static_cast<QObject*>(menu) : static_cast<QObject*>(view));
    acao->setObjectName(QStringLiteral("ReimprimirEtiqueta"));
    // The model is looked up when the action fires, so a model set on the view later still works.
    // The row is translated by toDataRow before the dataset is asked. An invalid index, another
    // kind of model or no dataset gives 0, which the handler takes as no item.
    if (!idItem)
        idItem = [view](const QModelIndex& i) -> qlonglong {
            auto* modelo = qobject_cast<TDataSetModel*>(view->model());
            if (!i.isValid() || !modelo || !modelo->DataSet()) return 0;
            return modelo->DataSet()
                ->ValueAt(modelo->toDataRow(i.row()), QStringLiteral("ID_ITEM_LOTE_DEVOLUCAO"))
                .toLongLong();
        };
    connect(acao, &QAction::triggered, this, guard([this, view = QPointer(view), idItem] {
                // The view can be destroyed before the action when the menu owns the action; this
                // test also protects the raw view pointer inside the default idItem.
                if (!view) return;
                const qlonglong id = idItem(view->currentIndex());
                if (id) ReimprimeItem(id);
            }));
    if (menu) {
        menu->addAction(acao);
    } else {
        view->addAction(acao);
        // Qt lists a widget's own actions on right click only under ActionsContextMenu. A policy
        // the screen chose itself is left alone.
        if (view->contextMenuPolicy() == Qt::DefaultContextMenu)
            view->setContextMenuPolicy(Qt::ActionsContextMenu);
    }
    return acao;
}

// Job id 0 means nothing was ever sent for the item. Then the screen's own routine makes the label
// if one was set, otherwise the operator gets a message; only a known job is sent again.
void TEstadoEtiquetas::ReimprimeItem(qlonglong idItem) {
    const qlonglong job = UltimoTrabalhoItem(conexao(), idItem);
    if (!job && imprimeItem_) {
        imprimeItem_(idItem);
        return;
    }
    if (!job) {
        Dialogs::messageDlg(tr("Nenhuma etiqueta foi enviada para este item."),
                            MsgDlgType::Information, MsgDlgButtons::Ok);
        return;
    }
    QPointer<TEstadoEtiquetas> eu(this);
    ReimprimeTrabalhos({job}, false, ConnectionParamsOf(QString::fromLatin1(kDataBase)),
                       [eu](QList<qlonglong> novos) {
                           if (eu) emit eu->reimpressaoTerminada(novos);
                       });
}

void TEstadoEtiquetas::MostraNaoImpressas() {
    TF_EtiquetasNaoImpressas tela(lote_ ? lote_() : QVariant(), this);
    connect(&tela, &TF_EtiquetasNaoImpressas::reimpressaoTerminada, this,
            &TEstadoEtiquetas::reimpressaoTerminada);
    // exec blocks until the list closes. Labels may have been reprinted meanwhile, so the count is
    // taken again afterwards.
    tela.exec();
    atualizaContagem();
}

int TEstadoEtiquetas::QuantidadeNaoImpressas() {
    return int(
        EtiquetasNaoImpressas(conexao(), RetornaEstacao(), lote_ ? lote_() : QVariant()).size());
}

// The texts are updated before the signal goes out, so a receiver that looks at the widget already
// finds the new state. A label only sent skips the count query.
void TEstadoEtiquetas::mostraEstado(qlonglong idJob, const QString& estado, const QString& motivo) {
    ultimoEstado_ = estado;
    ultimoMotivo_ = motivo;
    retranslate();
    if (estado != QLatin1String(kEnviada)) guarded([this] { atualizaContagem(); });
    emit estadoEtiqueta(idJob, estado, motivo);
}

void TEstadoEtiquetas::atualizaContagem() {
    const int n = QuantidadeNaoImpressas();
    btnNaoImpressas->setText(tr("Etiquetas não impressas (%1)").arg(n));
    // The number is kept as a property so that retranslate can rebuild the caption in another
    // language without a query.
    btnNaoImpressas->setProperty("quantidade", n);
    // Red while a label is owed.
    btnNaoImpressas->setStyleSheet(n ? QStringLiteral("color: #b00000; font-weight: bold;")
                                     : QString());
}

void TEstadoEtiquetas::retranslate() {
    lblEstado->setText(
        ultimoEstado_.isEmpty()
            ? tr("Última etiqueta: nenhuma enviada")
            : tr("Última etiqueta: %1").arg(TextoEstadoEtiqueta(ultimoEstado_, ultimoMotivo_)));
    lblEstado->setStyleSheet(ultimoEstado_ == QLatin1String(kFalhou)
                                 ? QStringLiteral("color: #b00000; font-weight: bold;")
                                 : QString());
    btnNaoImpressas->setText(
        tr("Etiquetas não impressas (%1)").arg(btnNaoImpressas->property("quantidade").toInt()));
}

void TEstadoEtiquetas::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) {
        // retranslateUi puts the form's own captions back, so the state and count must be written
        // after it.
        retranslateUi(this);
        retranslate();
    }
    QFrame::changeEvent(e);
}

// ---------------------------------------------------------------- the list

TF_EtiquetasNaoImpressas::TF_EtiquetasNaoImpressas(const QVariant& idLote, QWidget* parent)
    : QDialog(parent), idLote_(idLote) {
    setupUi(this);
    setObjectName(QStringLiteral("F_EtiquetasNaoImpressas"));
    connect(btnReimprimir, &QPushButton::clicked, this, guard([this] { btnReimprimirClick(); }));
    connect(btnReimprimirTodas, &QPushButton::clicked, this,
            guard([this] { btnReimprimirTodasClick(); }));
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
    connect(&LabelJobNotifier::instance(), &LabelJobNotifier::estadoEtiqueta, this,
            [this](qlonglong, const QString& estado, const QString&) {
                if (estado != QLatin1String(kEnviada)) guarded([this] { Atualiza(); });
            });
    Atualiza();
}

// Row i of the grid is always lista_[i]; btnReimprimirClick relies on it to find the job id, so
// the grid must not be sorted on its own.
void TF_EtiquetasNaoImpressas::Atualiza() {
    lista_ = EtiquetasNaoImpressas(conexao(), RetornaEstacao(), idLote_);
    grdEtiquetas->setRowCount(int(lista_.size()));
    for (int i = 0; i < lista_.size(); ++i) {
        const TrabalhoEtiqueta& t = lista_[i];
        const QString etiqueta = t.tipo == QLatin1String("P")
                                     ? tr("Pallet %1").arg(t.idPallet.toString())
                                 : t.tipo == QLatin1String("I") ? tr("Caixa %1").arg(t.numeroCaixa)
                                                                : t.numeroCaixa;
        QString motivo = t.motivo;
        motivo.replace(QLatin1Char('\r'), QLatin1Char(' '));
        const QStringList celulas = {QString::number(t.id), etiqueta,
                                     t.dataEnvio.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
                                     t.porta, motivo};
        for (int c = 0; c < celulas.size(); ++c)
            grdEtiquetas->setItem(i, c, new QTableWidgetItem(celulas[c]));
    }
    // Only when no row is current, so that a refresh does not move the operator's selection.
    if (!lista_.isEmpty() && grdEtiquetas->currentRow() < 0) grdEtiquetas->selectRow(0);
    lblResumo->setText(lista_.isEmpty() ? tr("Todas as etiquetas foram impressas.")
                                        : tr("%1 etiqueta(s) não impressa(s).").arg(lista_.size()));
    habilita();
}

void TF_EtiquetasNaoImpressas::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) {
        retranslateUi(this);
        guarded([this] { Atualiza(); });
    }
    QDialog::changeEvent(e);
}

void TF_EtiquetasNaoImpressas::habilita() {
    btnReimprimir->setEnabled(!reimprimindo_ && !lista_.isEmpty());
    btnReimprimirTodas->setEnabled(!reimprimindo_ && !lista_.isEmpty());
}

void TF_EtiquetasNaoImpressas::btnReimprimirClick() {
    const int linha = grdEtiquetas->currentRow();
    // The row is checked against lista_ because an empty grid gives -1 and the list may have
    // shrunk.
    if (reimprimindo_ || linha < 0 || linha >= lista_.size()) return;
    reimprime({lista_[linha].id});
}

void TF_EtiquetasNaoImpressas::btnReimprimirTodasClick() {
    if (reimprimindo_ || lista_.isEmpty()) return;
    QList<qlonglong> ids;
    // The oldest first, as they were meant to come out.
    for (auto it = lista_.crbegin(); it != lista_.crend(); ++it) ids << it->id;
    reimprime(ids);
}

void TF_EtiquetasNaoImpressas::reimprime(const QList<qlonglong>& ids) {
    // One click, one reprint: the buttons wait for it to end.
    reimprimindo_ = true;
    habilita();
    QPointer<TF_EtiquetasNaoImpressas> eu(this);
    ReimprimeTrabalhos(ids, true, ConnectionParamsOf(QString::fromLatin1(kDataBase)),
                       [eu](QList<qlonglong> novos) {
                           if (!eu) return;
                           // Cleared before Atualiza, since that ends in habilita, which would
                           // otherwise leave both buttons disabled.
                           eu->reimprimindo_ = false;
                           guarded([&] { eu->Atualiza(); });
                           emit eu->reimpressaoTerminada(novos);
                       });
}
