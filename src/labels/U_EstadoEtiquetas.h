// What became of the labels this terminal sent: the last label's state, the
// labels not printed (this terminal's and the lot's) with their reasons, and
// their reprint, one or all, once the printer is back; and the reprint of
// any item's label from a grid. A screen embeds it with one line (Instala).
#pragma once

#include <QDialog>
#include <QFrame>
#include <QVariant>
#include <functional>

#include "labels/LabelJobs.h"
#include "ui_U_EstadoEtiquetas.h"
#include "ui_U_EtiquetasNaoImpressas.h"

class QAbstractItemView;
class QAction;
class QBoxLayout;
class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;

class TEstadoEtiquetas : public QFrame, public Ui::TEstadoEtiquetas {
    Q_OBJECT
public:
    // `lote`: the lot whose labels the list adds to this terminal's, read
    // when the list opens (none: this terminal's only).
    explicit TEstadoEtiquetas(QWidget* parent = nullptr, std::function<QVariant()> lote = {});

    // Made, added to `layout`, and given the item reprint on `view` (its
    // context menu, or `menu` when the view shows one of its own).
    static TEstadoEtiquetas* Instala(QWidget* parent, QBoxLayout* layout, QAbstractItemView* view,
                                     QMenu* menu, std::function<QVariant()> lote);

    // A "Reimprimir Etiqueta" action for the view's current row. The item is
    // the row's ID_ITEM_LOTE_DEVOLUCAO (the view shows a dataset), or what
    // `idItem` gives for the index.
    QAction* InstalaReimpressao(QAbstractItemView* view, QMenu* menu = nullptr,
                                std::function<qlonglong(const QModelIndex&)> idItem = {});

    // Sends the item's last label again, as a new job; an item that never
    // had one sent gets it made anew by what setImprimeItem gave, else the
    // operator is told it has none.
    void ReimprimeItem(qlonglong idItem);
    // The screen's own routine for an item's label (it knows the item's
    // data, the terminal's port and language); it tells the operator
    // itself when no label can be made.
    void setImprimeItem(std::function<void(qlonglong idItem)> imprime) {
        imprimeItem_ = std::move(imprime);
    }
    // The list of labels not printed, modally.
    void MostraNaoImpressas();
    // How many the list holds now.
    int QuantidadeNaoImpressas();

signals:
    // On the user-interface thread, for each change of a label's state:
    // estado "enviada", "impressa" or "falhou", with the reason of a failure.
    void estadoEtiqueta(qlonglong idJob, QString estado, QString motivo);
    // A reprint asked from here has ended (its new jobs' ids).
    void reimpressaoTerminada(QList<qlonglong> novos);

protected:
    void changeEvent(QEvent* e) override;

private:
    void mostraEstado(qlonglong idJob, const QString& estado, const QString& motivo);
    void atualizaContagem();
    void retranslate();

    std::function<QVariant()> lote_;
    std::function<void(qlonglong)> imprimeItem_;
    QString ultimoEstado_, ultimoMotivo_;
};

// The list of labels not printed, with their reprint.
class TF_EtiquetasNaoImpressas : public QDialog, public Ui::TF_EtiquetasNaoImpressas {
    Q_OBJECT
public:
    TF_EtiquetasNaoImpressas(const QVariant& idLote, QWidget* parent = nullptr);

    void Atualiza();
    // Reprint the selected label, or every label listed.
    void btnReimprimirClick();
    void btnReimprimirTodasClick();
    bool Reimprimindo() const { return reimprimindo_; }

signals:
    void reimpressaoTerminada(QList<qlonglong> novos);

protected:
    void changeEvent(QEvent* e) override;

private:
    void reimprime(const QList<qlonglong>& ids);
    void habilita();

    QVariant idLote_;
    QList<doca::TrabalhoEtiqueta> lista_;
    bool reimprimindo_ = false;
};
