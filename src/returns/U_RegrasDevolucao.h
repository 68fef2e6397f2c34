// Rules of a returns lot that need no screen: the bulletin behind a lot,
// the vehicle check, and what a screen opened from another is handed.
#pragma once

#include <QStringList>
#include <QVariant>
#include <exception>
#include <functional>

#include "framework/DataSet.h"
#include "session/Database.h"
#include "session/pq.h"

namespace doca {

// What a returns screen reads of the screen that opens it. It never reads
// its opener's widgets, nor a global another call can replace.
struct TContextoDevolucao {
    // The list's lot dataset; the screen edits its current row in place.
    TQuery* Lote = nullptr;
    // The chosen bulletin item, when the screen works on one.
    TQuery* ItemBoletim = nullptr;
    // The company chosen in the list, read when needed: it can change
    // while the screen lives.
    std::function<QVariant()> Empresa;
    // The configuration value VERSAO_CONTROLE_ESTOQUE, read when the list
    // is shown.
    std::function<int()> VERSAO_CONTROLE_ESTOQUE;
    // The database every dataset of the screens runs on.
    TDatabase* Base = nullptr;

    pq::Connection& Conexao() const;
};

// The bulletin behind a number, when it is marked for physical receiving,
// with the lot already made for it, if any.
extern const char* const kSqlBoletim;

// The open pallets that hold items of a lot, once per product; a product
// the product table does not hold still counts (its code is null).
extern const char* const kSqlPalletsAbertosLote;
// The state of an entry invoice ("F" once closed).
extern const char* const kSqlSituacaoNotaEntrada;

// What a lot's post checks about its bulletin.
struct TBoletimDoLote {
    bool Encontrado = false;
    // The bulletin already has a lot other than this one.
    bool DeOutroLote = false;
    QVariant SEQUENCIAL_NOTA_ENTRADA;
};
TBoletimDoLote ConfereBoletimLote(pq::Connection& conn, const QVariant& boletim,
                                  const QVariant& idLote);

// Reads a vehicle; refuses (message, abort) one that is missing or not
// active. Columns Descricao, numero_placa, ativo_inativo.
pq::Result ConsultaVeiculo(pq::Connection& conn, const QVariant& codigo);

// The database's refusal of a second lot for one bulletin.
bool BoletimJaUsado(const std::exception& e);

}  // namespace doca
