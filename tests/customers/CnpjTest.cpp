/*
 * Checks ValidaCNPJ against a table of numbers written with and without the usual punctuation. It
 * also checks that putting separators into a digit string changes neither the verdict nor what
 * SomenteDigitos returns.
 */
#include "Cnpj.h"

#include <gtest/gtest.h>

TEST(ValidaCNPJ, CheckDigitsWithAndWithoutSeparators)
{
    struct Caso {
        const char* cnpj;
        bool valido;
    };
    // Each invalid case differs from a valid one in a single way: a check digit, a base digit, the
    // length, a letter, or having almost no digits.
    const Caso casos[] = {
        {"11222333000181", true},
        {"11.222.333/0001-81", true},
        {"12345678000195", true},
        {"12.345.678/0001-95", true},
        {"98765432000198", true},
        {"00000000000191", true},          // first check digit 9 (remainder 2)
        {"19131100000185", true},
        {"11222333000182", false},         // second check digit off by one
        {"11222333000191", false},         // first check digit wrong
        {"11.222.333/0001-82", false},
        {"21222333000181", false},         // a base digit changed
        {"1122233300018", false},          // 13 digits
        {"112223330001811", false},        // 15 digits
        {"112223330001", false},           // 12 digits
        {"1122233300A181", false},         // a letter among the digits
        {"", false},
        {"8", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ValidaCNPJ(QString::fromLatin1(c.cnpj)), c.valido) << c.cnpj;
}

TEST(ValidaCNPJ, SeparatorsAnywhereGiveTheSameResultAsTheDigits)
{
    for (const char* cnpj : {"11222333000181", "11222333000182", "12345678000195", "12345678000196"}) {
        const QString digitos = QString::fromLatin1(cnpj);
        QString comSeparadores = digitos;
        // Each insert works on the already-grown string, so "11222333000181" becomes
        // "11.222333000181", then "11.222.333000181", then "11.222.333/000181", and finally
        // "11.222.333/0001-81".
        comSeparadores.insert(2, u'.').insert(6, u'.').insert(10, u'/').insert(15, u'-');
        EXPECT_EQ(ValidaCNPJ(comSeparadores), ValidaCNPJ(digitos)) << cnpj;
        EXPECT_EQ(SomenteDigitos(comSeparadores), digitos);
    }
}
