/*
 * Maps each pricing enumeration value to its printable name and back. Each enum has one
 * specialization holding a std::array of names, and both lookups use the value's integer as the
 * array index.
 */
#pragma once

#include "UCalculaPrecoVerba.h"

#include <QString>

#include <array>
#include <optional>

// Value names of the pricing enumerations, in declaration order, for the command-line tool.
template <class E>
struct EnumNames;

// Each use specializes EnumNames for one enum and sizes the array from the argument count.
// Position i names the enumerator whose integer value is i, so the values must run 0, 1, 2 without
// gaps.
#define VORTAN_ENUM_NAMES(E, ...)                                                  \
    template <>                                                                    \
    struct EnumNames<E> {                                                          \
        static constexpr auto names = std::to_array<const char*>({__VA_ARGS__}); \
    };

VORTAN_ENUM_NAMES(TTipoFreteContaCliente, "tfccSim", "tfccNao")
VORTAN_ENUM_NAMES(TPedBonificadoOuBrindes, "tpbobSim", "tpbobNao")
VORTAN_ENUM_NAMES(TIsentaCustoPromotor, "ticpSim", "ticpNao")
VORTAN_ENUM_NAMES(TTributacao, "ttSimples", "ttNormal", "ttPendente")
VORTAN_ENUM_NAMES(TFilial, "tfNenhum", "tfMatriz", "tfFilialSP", "tfFilialCanoas", "tfFilialRJ", "tfAdmBens")
VORTAN_ENUM_NAMES(TCliCondEspecialTributacao, "tccetSim", "tccetNao")
VORTAN_ENUM_NAMES(TTipoMovimento, "tmEntrada", "tmSaida")
VORTAN_ENUM_NAMES(TConsumidorFinal, "tcfSim", "tcfNao")
VORTAN_ENUM_NAMES(TBuscaAjusteConsumidorFinal, "tbacfSim", "tbacfNao")
VORTAN_ENUM_NAMES(TLiberaCalculoVerbaProduto, "tlcvpSim", "tlcvpNao")
VORTAN_ENUM_NAMES(TTipoSistema, "tsInterno", "tsForcaVendas", "tsMobile", "tsNovo")
VORTAN_ENUM_NAMES(TProjeto2019, "tp2019Sim", "tp2019Nao")
VORTAN_ENUM_NAMES(TIsencaCalculoVerba, "ticvSim", "ticvNao")

#undef VORTAN_ENUM_NAMES

template <class E>
QString enumName(E value)
{
    // Indexes with at(), so a value beyond the list throws std::out_of_range instead of reading
    // past the array.
    return QString::fromLatin1(EnumNames<E>::names.at(static_cast<std::size_t>(value)));
}

// Exact, case-sensitive match of a value name.
template <class E>
std::optional<E> enumFromName(const QString& name)
{
    const auto& names = EnumNames<E>::names;
    // A linear scan returns the first matching index cast back to E. An unknown or differently
    // cased name gives nullopt.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (name == QLatin1String(names[i]))
            return static_cast<E>(i);
    return std::nullopt;
}
