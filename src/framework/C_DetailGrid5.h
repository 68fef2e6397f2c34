// The edit screen that works on the current record of a list's MainTable:
// it never copies the record, it inserts, edits, posts and applies on the
// list's query itself. Four entry operations choose the mode: new, alter
// (locked when the user may not update), consult, delete.
#pragma once

#include <QPointer>
#include <vector>

#include "core/Dialogs.h"
#include "framework/C_Form5.h"
#include "framework/DataSet.h"
#include "framework/DataSetModel.h"

namespace doca {

// The saved state of a control locked by a locked alteration.
struct TSavedObject {
    QPointer<QObject> SavedObject;
    QString SavedClass;  // "TSpeedButton", "TMenuItem", "TDBGrid"
    bool Enabled = false;
    bool ReadOnly = false;
    std::function<void()> OnShow;  // entry 0: the screen's show handler
};

class TF_DetailGrid5 : public TF_Form5 {
    Q_OBJECT
public:
    explicit TF_DetailGrid5(QWidget* parent = nullptr);

    QToolButton *B_Novo, *B_Grava, *B_Sair;
    QMenu *PopupMenu1, *PopupMenu2;
    QAction *Novo1, *Grava1, *N1, *Sair1;
    QAction *Adiciona1, *Modifica1, *Exclui1;

    TQuery* MainTable = nullptr;
    QPointer<QWidget> FirstTabField;
    // Called inside the save transaction after the cached updates were
    // applied; true for a deletion.
    std::function<void(bool)> OnCommit;
    std::function<void()> OnCancel;

    bool NO_Insert = false, NO_Update = false, NO_Delete = false;
    bool SaveObjectsNow = false, SaveObjectsIns = false, SaveObjectsUpd = false,
         SaveObjectsDel = false;
    // Entry 0 holds the show handler; it grows with the screen's controls.
    std::vector<TSavedObject> SavedObjects;
    int SavedObjectsCount = 0;

    // The list's entry operations.
    void NovoRegistro(TQuery& MTable);
    void AlteraRegistro(TQuery& MTable);
    void ConsultaRegistro(TQuery& MTable);
    void ExcluiRegistro(TQuery& MTable, bool Pergunta, ModalResult Retorno);

    void Novo();
    void Altera();
    void Grava();
    // Shows why, reloads the rows, closes the screen and ends the event.
    [[noreturn]] void RegistroAlteradoPorOutro(const RecordChangedError& e);
    void DescartaSemConexao();
    bool PerguntaAoFechar();
    void Cancela();
    void ExecutaOnExit();

    // Gives the item menu (PopupMenu2) to a grid of the screen.
    void LigaMenuItens(QWidget* grid);

protected:
    void FormShow() override;
    void FormActivate() override;
    bool FormClose() override;
    void RetranslateUi() override;

    virtual void B_NovoClick();
    virtual void B_GravaClick();
    virtual void B_SairClick() { close(); }

private:
    void lePermissoes();
    void desfazBloqueio();
    void cancelaPendente();
};

}  // namespace doca
