/*
 * Provides helpers for the order screens: a price check against a limit in whole cents, month and
 * date conversions, and a Confirma adapter. Each failed check shows its reason through
 * MsgInformacao before returning false.
 */
#include "UGeral.h"

#include "Formato.h"

#include <stdexcept>

// Kinds outside 0 to 3 become -1, which ValidaValor's default branch lets pass.
int TipoValidacao(int tipo) { return tipo >= 0 && tipo <= 3 ? tipo : -1; }

qint64 ValorInteiro(int casas, double valor) { return ArredondaEscalado(valor, casas); }

bool ValidaValor(int tipo, double limite, double valor)
{
    qint64 l = 0;
    qint64 v = 0;
    try {
        // Both sides go to cents before the comparison. Limite 10.004 and valor 10.00 both give
        // 1000, so vvMaximo passes where the raw doubles would not.
        l = ValorInteiro(2, limite);
        v = ValorInteiro(2, valor);
    } catch (const std::exception&) {
        // Beyond what cents in 64 bits hold (or not a number) no price can be checked:
        // refused, whatever the kind.
        MsgInformacao(QString::fromUtf8(kMsgValorInvalido));
        return false;
    }
    switch (tipo) {
    case vvSemValidacao:
        return true;
    case vvMaximo:
        if (v > l) {
            MsgInformacao(QStringLiteral("Valor digitado não pode ser maior que: ") + FormatFloat(kMascaraDuasCasas, limite));
            return false;
        }
        return true;
    case vvMinimo:
        if (v < l) {
            MsgInformacao(QStringLiteral("Valor digitado não pode ser menor que: ") + FormatFloat(kMascaraDuasCasas, limite));
            return false;
        }
        return true;
    case vvIgual:
        if (v != l) {
            MsgInformacao(QStringLiteral("Valor digitado precisa ser igual: ") + FormatFloat(kMascaraDuasCasas, limite));
            return false;
        }
        return true;
    default:
        return true;
    }
}

bool ValidaMesmoAno(const QDate& a, const QDate& b)
{
    if (a.year() != b.year()) {
        MsgInformacao(QStringLiteral("Datas Inválidas. Datas devem ter o mesmo Ano"));
        return false;
    }
    return true;
}

QDate PrimeiroDiaMes(const QDate& data) { return QDate(data.year(), data.month(), 1); }

QDate UltimoDiaMes(const QDate& data) { return QDate(data.year(), data.month(), data.daysInMonth()); }

QDate DataVazia() { return QDate(1899, 12, 30); }

int DataInteiro(const QDate& data) { return data.year() * 10000 + data.month() * 100 + data.day(); }

bool Confirma(const QString& texto, int botaoPadrao, int flags)
{
    MsgDefault d = MsgDefault::Yes;
    // Example: botaoPadrao 2 with MB_DEFBUTTON2 in flags makes No the default, while botaoPadrao 2
    // with flags 0 keeps Yes.
    if (botaoPadrao == 1 || (botaoPadrao != 0 && (flags & MB_DEFBUTTON2)))
        d = MsgDefault::No;
    return Confirma(texto, d);
}
