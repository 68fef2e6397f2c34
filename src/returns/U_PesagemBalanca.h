// Rules of the scale capture that need no screen: the three known scale
// models, the last enclosed value of a string, the number test, and the
// numbering of a terminal's scale ports that the scale list and the scale
// selection share.
#pragma once

#include <QString>
#include <QVariant>

#include "session/pq.h"

namespace doca {

// The last value of `sS` enclosed between `cIni` and `cFim` ("" for none).
QString RetornaValor(const QString& cIni, const QString& cFim, const QString& sS);
// Whether the text is a number in the plant's format (decimal comma).
bool TestaReal(const QString& Linha);

// The model settings of the terminal's scale row.
struct TModeloBalanca {
    QString Balanca;  // "TOLEDO", "LIDER", "DIGITRON"
    int InicioString = 0;
    int FimString = 0;
    int PosicoesEstab = 0;
    int PosicoesPeso = 0;
    int TamanhoString = 0;
    int NumeroDecimais = 0;
};

struct TLeituraModelo {
    bool Aceita = false;  // a string that is not accepted changes nothing
    QString CaracterEstab;
    double Peso = 0;
};

// One weight string read by the model's rules.
TLeituraModelo LeModelo(const TModeloBalanca& m, const QString& s);

// The terminal's scale ports, numbered from 0 in the order of the port
// (a serial port name, or "ip:port" for a network scale), with the
// smallest scale item of each: columns INDICE, PORTA_BALANCA,
// ID_PARAMETRO_BALANCA_ITEM. Parameters :CODIGO_EMPRESA, :NOME_ESTACAO.
extern const char* const kSqlPortasBalanca;
// The terminal's scales, default first, each with the INDICE of its port,
// how it is reached (COMUNICACAO, PORTA, IP, IP_PORTA) and the CODIGO_MODELO
// of its scale model (null: the terminal's own parameters).
extern const char* const kSqlBalancasTerminal;

// Makes a scale item its terminal's only default, in one transaction that
// locks the terminal's row, so two terminals choosing at once still leave
// exactly one default.
void TornaBalancaPadrao(pq::Connection& conn, qlonglong idParametroBalancaItem);

}  // namespace doca
