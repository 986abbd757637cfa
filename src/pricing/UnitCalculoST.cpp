/*
 * Computes ICMS tax substitution for one product sold to one customer, reading every rate and
 * registration through the injected PricingLookups. CalculoStUnica points m_p and m_r at the
 * caller's parameters and a local result, then chains the steps with &&, so the first step that
 * returns false skips the rest. A scope guard clears both pointers on every exit. The steps share
 * m_simples and m_interestadual: ClienteSimples and RetAliquotaInterestadual must set them before
 * AjustaMVA, ReduzMVASimples and CalculaValorSt read them.
 */
#include "UnitCalculoST.h"

#include "Messages.h"
#include "PricingLookups.h"

#include <QDate>

TCalculoSt::TCalculoSt(PricingLookups& lookups) : m_lookups(lookups) {}

QString TCalculoSt::MsgAliquotaInterna(const QString& estadoDestino)
{
    // The internal rate is looked up as destination to destination; the text keeps both names.
    return QStringLiteral("Aliquota de Icms não foi localizada\r\nUF Origem ") + estadoDestino + QStringLiteral("\r\n")
        + QStringLiteral("UF Destino ") + estadoDestino;
}

QString TCalculoSt::MsgAliquotaInterestadual(const QString& origem, const QString& destino)
{
    return QStringLiteral("Não foi localizado Aliquota de ICMS para Estado Destino!\r\nEstado Origem ") + origem
        + QStringLiteral("\r\n") + QStringLiteral("Estado Destino ") + destino;
}

CalculoStUnicaResult TCalculoSt::CalculoStUnica(const CalculoStUnicaParams& params)
{
    ExigeVarianteForcaVendas(params.TipoSistema);
    CalculoStUnicaResult r;
    r.vlProdutos = params.vlProdutos;
    r.IdCfop = params.IdCfop;
    // m_p and m_r are valid only during this call, which is why Reset nulls them. A nested call on
    // the same object would overwrite them.
    m_p = &params;
    m_r = &r;
    // Both are reset on each call so values from a previous product do not carry over. Simple
    // regime is the default until ClienteSimples reads the customer.
    m_simples = true;
    m_interestadual = 0;
    struct Reset {
        TCalculoSt* self;
        ~Reset()
        {
            self->m_p = nullptr;
            self->m_r = nullptr;
        }
    } reset{this};

    // The destination rate and MVA come first. With no MVA row there is no ST, so the remaining
    // lookups are skipped and Resultado stays true with VlIvaSt 0.
    r.Resultado = RetAliquotaInternaDestino() && RetMVA();
    if (!r.Resultado)
        return r;
    // No MVA: the product has no ST in that state.
    if (!(r.VlIvaSt > 0))
        return r;
    // Order matters: AjustaMVA needs m_simples and m_interestadual, ReduzMVASimples scales the
    // adjusted MVA, and CalculaValorSt uses the final one.
    r.Resultado = ClienteSimples() && RetAliquotaInterestadual() && AjustaMVA() && ReduzMVASimples()
        && CalculaValorSt() && DefineCfopCst() && DefineCfopRevenda();
    return r;
}

bool TCalculoSt::RetAliquotaInternaDestino()
{
    const QList<double> rows = m_lookups.aliquotaInternaDestino(m_p->EstadoDestino);
    // Exactly one row is accepted. Zero rows or several rows both show the message and fail, with
    // the rate left at 0.
    if (rows.size() == 1) {
        m_r->alIcmsDestinatario = rows.first();
        return true;
    }
    m_r->alIcmsDestinatario = 0;
    Mensagem(MsgAliquotaInterna(m_p->EstadoDestino), QStringLiteral("Atenção"), MsgIcon::Warning);
    return false;
}

bool TCalculoSt::RetMVA()
{
    bool atacadistaMT = false;
    // Only MT destinations read the customer registration. Type 1 takes the normal iva; any other
    // type takes IVAAtacadistaMT.
    if (m_p->EstadoDestino == QLatin1String("MT")) {
        const QList<int> tipos = m_lookups.clienteMT(m_p->CodigoCliente);
        if (tipos.isEmpty())
            AvisoAbortaOperacao(QString::fromUtf8(kMsgClienteMT));
        atacadistaMT = tipos.first() != 1;
    }
    const QList<MvaRow> rows = m_lookups.mva(m_p->CodigoProduto, m_p->EstadoDestino);
    // No MVA row means no ST, which counts as success. Several rows fail without a message.
    if (rows.isEmpty())
        return true;
    if (rows.size() > 1)
        return false;
    m_r->VlIvaSt = atacadistaMT ? rows.first().IVAAtacadistaMT : rows.first().iva;
    return true;
}

bool TCalculoSt::ClienteSimples()
{
    const QList<int> rows = m_lookups.tributacaoCliente(m_p->CodigoCliente);
    // An unknown customer is treated as simple regime.
    m_simples = rows.size() == 1 ? rows.first() == 2 : true;
    return true;
}

bool TCalculoSt::RetAliquotaInterestadual()
{
    const QList<double> rows = m_lookups.aliquotaInterestadual(m_p->EstadoOrigem, m_p->EstadoDestino);
    if (rows.size() == 1) {
        m_interestadual = rows.first();
        return true;
    }
    m_interestadual = 0;
    AvisoAbortaOperacao(MsgAliquotaInterestadual(m_p->EstadoOrigem, m_p->EstadoDestino));
}

bool TCalculoSt::AjustaMVA()
{
    const QString& d = m_p->EstadoDestino;
    const TFilial f = m_p->Filial;
    const double m0 = m_r->VlIvaSt;

    const bool sp = d == QLatin1String("SP");
    // For SP the adjustment depends on the branch: it always applies for the head office and the
    // RJ branch, and for the SP branch only with simple-regime customers.
    const bool aplica = d == QLatin1String("AL") || d == QLatin1String("AP") || d == QLatin1String("MG")
        || d == QLatin1String("PR") || d == QLatin1String("RJ") || d == QLatin1String("RS")
        || (sp && f == TFilial::tfMatriz) || (sp && m_simples && f == TFilial::tfFilialSP)
        || (sp && f == TFilial::tfFilialRJ);
    if (!aplica)
        return true;

    // A surcharge on the destination rate.
    const double ajusteAliquota = d == QLatin1String("RJ") ? 2 : d == QLatin1String("AL") ? 1 : 0;
    const double reducao = RetReducaoAliquotaIncentivo();

    // m0 is kept so the SP benefit below can restore it. Example: MVA 40, interstate 12,
    // destination 18, no surcharge or reduction gives (1.40 × 0.88 / 0.82 − 1) × 100 ≈ 50.24.
    m_r->VlIvaSt = ((1 + m0 / 100) * (1 - m_interestadual / 100)
                        / (1 - (m_r->alIcmsDestinatario + ajusteAliquota - reducao) / 100)
                    - 1)
        * 100;

    // Products with the SP benefit keep their MVA for normal-regime resellers. The state is
    // tested before the customer is read, so other destinations send no statement for it.
    if (f != TFilial::tfFilialSP && !m_simples && d.toUpper() == QLatin1String("SP") && !ClienteConsumidorFinal()
        && TemBeneficio43sp())
        m_r->VlIvaSt = m0;
    return true;
}

double TCalculoSt::RetReducaoAliquotaIncentivo()
{
    // The reduction only ever applies to a destination rate of 18: other rates skip the read.
    if (m_r->alIcmsDestinatario != 18)
        return 0;
    // The lookup is dated today. Exactly one row gives the reduction; any other count gives 0.
    const QList<double> rows = m_lookups.reducaoIncentivo(m_p->CodigoProduto, m_p->EstadoDestino, QDate::currentDate());
    return rows.size() == 1 ? rows.first() : 0;
}

bool TCalculoSt::ClienteConsumidorFinal() { return m_lookups.clienteConsumidorFinal(m_p->CodigoCliente); }

bool TCalculoSt::TemBeneficio43sp() { return m_lookups.beneficio43sp(m_p->CodigoProduto, m_p->EstadoDestino); }

bool TCalculoSt::ReduzMVASimples()
{
    const QString& d = m_p->EstadoDestino;
    // Simple-regime customers in PR, or in SP when the sale comes from the RJ branch, keep 30% of
    // the MVA, so 50 becomes 15.
    if (d == QLatin1String("PR") && m_simples)
        m_r->VlIvaSt = m_r->VlIvaSt * 0.3;
    else if (d == QLatin1String("SP") && m_simples && m_p->Filial == TFilial::tfFilialRJ)
        m_r->VlIvaSt = m_r->VlIvaSt * 0.3;
    return true;
}

double TCalculoSt::RetValorIpi()
{
    // A non-positive rate means no IPI. Otherwise IPI is a percentage of the product value: 10% of
    // 200 is 20.
    const double ipi = m_lookups.ipiProduto(m_p->CodigoProduto);
    if (ipi <= 0)
        return 0;
    return m_r->vlProdutos * ipi / 100;
}

bool TCalculoSt::CalculaValorSt()
{
    const double P = m_r->vlProdutos;
    const double valorIpi = RetValorIpi();
    double base = P;
    // The SP branch's own ICMS falls on two thirds of the value for normal-regime customers.
    if (m_p->Filial == TFilial::tfFilialSP && !m_simples)
        base = base - base * 33.33 / 100;
    const double icmsProprio = base * m_interestadual / 100;
    const double baseSt = P + valorIpi;
    // Example with value 100, no IPI, MVA 50, destination 18 and interstate 12: the ST base is
    // 150, so ST is 27 − 12 = 15. On the SP branch with a normal-regime customer the own ICMS is
    // 12% of 66.67, so ST is about 19.
    m_r->ValorSt = (baseSt * m_r->VlIvaSt / 100 + baseSt) * m_r->alIcmsDestinatario / 100 - icmsProprio;
    m_r->OBaseIcmsSt = baseSt * m_r->VlIvaSt / 100 + baseSt;
    return true;
}

bool TCalculoSt::DefineCfopCst()
{
    const bool comSt = m_r->VlIvaSt != 0;
    const bool filialSP = m_p->Filial == TFilial::tfFilialSP;
    m_r->Cfop.clear();
    m_r->CST = 10;
    // Only when there is ST: on the SP branch an IdCfop of 17 stays and any other becomes 29;
    // elsewhere 18 stays and any other becomes 27. CST starts at 10 and becomes 70 only for
    // normal-regime customers of the SP branch.
    if (filialSP) {
        if (!m_simples && comSt)
            m_r->CST = 70;
        if (m_r->IdCfop != 17 && comSt) {
            m_r->IdCfop = 29;
            RetCfop();
        }
    } else if (m_r->IdCfop != 18 && comSt) {
        m_r->IdCfop = 27;
        RetCfop();
    }
    // An entry movement overrides the sale choice with 31, and with 35 for the SP branch. The last
    // value written wins.
    if (m_p->TipoMovimento == TTipoMovimento::tmEntrada) {
        m_r->IdCfop = 31;
        RetCfop();
        if (filialSP) {
            m_r->IdCfop = 35;
            RetCfop();
        }
    }
    return true;
}

// This variant keeps no code text for the fiscal operation.
bool TCalculoSt::RetCfop()
{
    m_r->Cfop.clear();
    return true;
}

// Resale products are a concern of the internal variant only.
bool TCalculoSt::DefineCfopRevenda() { return true; }
