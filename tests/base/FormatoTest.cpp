/*
 * Checks the formatting helpers. FormatFloat is tested with masks in the default Brazilian
 * convention and in FormatoUS. FloatToStr, StrToFloat and the date texts are tested in both
 * conventions. ArredondaEscalado is checked at the limits of the integer range, and TextoValor as
 * the one rule that turns any QVariant into display text. Failures name the mask and the value
 * that broke.
 */
#include "Formato.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(FormatoTest, MasksRoundHalfAwayFromZeroOnTheDecimalValue)
{
    struct Case {
        const char* mask;
        double value;
        const char* br;
        const char* us;
    };
    // Rounding works on the decimal value as written. 1.005 shows "1,01" although its binary value
    // is slightly below, and -0.001 shows "0,00" with no sign. 9.995 carries to "10,00", and
    // 999.999 carries into a new thousands group.
    const Case cases[] = {
        {"0.00", 10.006, "10,01", "10.01"},
        {"0.00", 10.004, "10,00", "10.00"},
        {"0.00", 1.005, "1,01", "1.01"},   // binary 1.00499999... still shows as typed
        {"0.00", 2.675, "2,68", "2.68"},
        {"0.00", -1.005, "-1,01", "-1.01"},
        {"0.00", -0.001, "0,00", "0.00"},  // no "-0,00"
        {"0.00", 9.995, "10,00", "10.00"},
        {"#,##0.00", 1234567.891, "1.234.567,89", "1,234,567.89"},
        {"###,###,##0.00", -1234.5, "-1.234,50", "-1,234.50"},
        {"###,###,##0.00", 0, "0,00", "0.00"},
        {"#,##0.00", 999.999, "1.000,00", "1,000.00"},
        {"0", 2.5, "3", "3"},
        {"0", 0.4, "0", "0"},
        {"0.##", 1.5, "1,5", "1.5"},
        {"0.##", 2, "2", "2"},
        {"0.00%", 40, "40,00%", "40.00%"},
        {"0.0000", 0.00005, "0,0001", "0.0001"},
        {"#,##0.00", 1e14, "100.000.000.000.000,00", "100,000,000,000,000.00"},
    };
    // Each case is checked twice: with the default separators and with FormatoUS.
    for (const Case& c : cases) {
        EXPECT_EQ(FormatFloat(c.mask, c.value).toStdString(), c.br) << c.mask << " " << c.value;
        EXPECT_EQ(FormatFloat(c.mask, c.value, FormatoUS()).toStdString(), c.us) << c.mask << " " << c.value;
    }
}

TEST(FormatoTest, GeneralFormatAndReading)
{
    EXPECT_EQ(FloatToStr(311), "311");
    EXPECT_EQ(FloatToStr(12.5), "12,5");
    EXPECT_EQ(FloatToStr(-0.25, FormatoUS()), "-0.25");
    // The general format drops the binary tail, so 0.1 + 0.2 shows "0,3".
    EXPECT_EQ(FloatToStr(0.1 + 0.2), "0,3");

    EXPECT_DOUBLE_EQ(StrToFloat("1.234,56"), 1234.56);
    EXPECT_DOUBLE_EQ(StrToFloat(" 12,5 "), 12.5);
    EXPECT_DOUBLE_EQ(StrToFloat("12.5", FormatoUS()), 12.5);
    // Any text that is not wholly a number, including an empty string, throws
    // std::invalid_argument.
    EXPECT_THROW(StrToFloat("12a"), std::invalid_argument);
    EXPECT_THROW(StrToFloat(""), std::invalid_argument);

    EXPECT_EQ(DateToStr(QDate(2025, 3, 10)), "10/03/2025");
    EXPECT_EQ(DateToStr(QDate(2025, 3, 10), FormatoUS()), "2025-03-10");
    EXPECT_EQ(DateTimeToStr(QDateTime(QDate(2025, 3, 10), QTime(14, 5))), "10/03/2025 14:05:00");
    // A date-time at midnight shows the date alone.
    EXPECT_EQ(DateTimeToStr(QDateTime(QDate(2025, 3, 10), QTime(0, 0))), "10/03/2025");
}

TEST(FormatoTest, ScaledRoundingStopsAtTheIntegerRange)
{
    // The value is scaled by 10 to the power of the digits and rounded half away from zero. For
    // example, 10.006 × 100 = 1000.6 gives 1001, and -10.005 gives -1001.
    EXPECT_EQ(ArredondaEscalado(10.006, 2), 1001);
    EXPECT_EQ(ArredondaEscalado(-10.005, 2), -1001);
    EXPECT_EQ(ArredondaEscalado(123456789.123, 3), 123456789123);
    // 1e20 × 100 lies outside the 64-bit integer range and throws overflow_error; NaN throws
    // invalid_argument.
    EXPECT_THROW(ArredondaEscalado(1e20, 2), std::overflow_error);
    EXPECT_THROW(ArredondaEscalado(std::numeric_limits<double>::quiet_NaN(), 2), std::invalid_argument);
}

// One display rule for the grid, reports and spreadsheets.
TEST(FormatoTest, TextoValorShowsEveryKindOfValueOneWay)
{
    struct Case {
        QVariant value;
        const char* mask;
        const char* shown;
    };
    const Case cases[] = {
        {QVariant(), "", ""},
        {QVariant(QMetaType(QMetaType::Double)), "0.00", ""},  // a typed null
        {QVariant(1234), "", "1234"},
        {QVariant(qint64(9000000000)), "", "9000000000"},
        {QVariant(1234), "#,##0.00", "1.234,00"},
        {QVariant(1234.5), "", "1234,5"},
        {QVariant(12.0), "", "12"},
        {QVariant(1234.5), "###,###,##0.00", "1.234,50"},
        {QVariant(0.125), "0.00", "0,13"},
        {QVariant(QDate(2025, 3, 10)), "", "10/03/2025"},
        {QVariant(QDateTime(QDate(2025, 3, 10), QTime(0, 0))), "", "10/03/2025"},
        {QVariant(QDateTime(QDate(2025, 3, 10), QTime(14, 5))), "", "10/03/2025 14:05:00"},
        {QVariant(QString("Mercado Boa Vizinhança")), "", "Mercado Boa Vizinhança"},
        {QVariant(QString("12")), "0.00", "12"},  // a mask is for numbers; text stays as typed
        {QVariant(QByteArray("São José")), "", "São José"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextoValor(c.value, QString::fromUtf8(c.mask)), QString::fromUtf8(c.shown))
            << c.value.typeName() << " " << c.value.toString().toStdString() << " / " << c.mask;
}
