#pragma once

#include "Messages.h"

#include <QDate>
#include <QString>


// Validation kinds of ValidaValor (the price list's TravaPreco).
enum : int { vvSemValidacao = 0, vvMaximo = 1, vvMinimo = 2, vvIgual = 3 };

int TipoValidacao(int tipo);
// x * 10^d rounded as FormatFloat shows it with d decimals.
qint64 ValorInteiro(int casas, double valor);
// Compares in cents; shows the rule broken with MsgInformacao. A value too large to count in
// cents (or not a number) is refused with kMsgValorInvalido.
bool ValidaValor(int tipo, double limite, double valor);
constexpr const char* kMsgValorInvalido = "Valor inválido, verifique!";
bool ValidaMesmoAno(const QDate& a, const QDate& b);
QDate PrimeiroDiaMes(const QDate& data);
QDate UltimoDiaMes(const QDate& data);
// The zero date (30/12/1899), where no date is given.
QDate DataVazia();
// 20250310 for 10 March 2025.
int DataInteiro(const QDate& data);

// Flag of Confirma's third argument that makes No the default button.
constexpr int MB_DEFBUTTON2 = 0x100;
// botaoPadrao 0 = Yes, 1 = No; other values take the default button from `flags`.
bool Confirma(const QString& texto, int botaoPadrao, int flags = 0);
