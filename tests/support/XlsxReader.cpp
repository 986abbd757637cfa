/*
 * Reads the first sheet of an .xlsx by running `unzip -p` once for each part and parsing that
 * part's XML. Shared strings are read first, then styles, then sheet1. This order is needed
 * because cell values of type "s" are indexes into the string list, and cell style numbers index
 * the bold table built from styles.xml.
 */
#include "XlsxReader.h"

#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <stdexcept>

QByteArray ParteXlsx(const QString& file, const QString& name)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, name});
    // A run that takes over 30 s, or any non-zero exit such as a missing part, throws, so callers
    // can treat an absent part as an exception.
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0)
        throw std::runtime_error(("unzip failed for " + name).toStdString());
    return unzip.readAllStandardOutput();
}

namespace {

// Each `<si>` yields one entry, with all its `<t>` runs joined, so runs "ab" and "c" give "abc".
// The list position is the shared index cells refer to.
QStringList sharedStrings(const QByteArray& xml)
{
    QStringList out;
    QXmlStreamReader r(xml);
    QString current;
    bool inSi = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == u"si") {
            inSi = true;
            current.clear();
        } else if (r.isStartElement() && r.name() == u"t" && inSi) {
            current += r.readElementText();
        } else if (r.isEndElement() && r.name() == u"si") {
            out << current;
            inSi = false;
        }
    }
    return out;
}

// Takes the trailing digits of a cell reference, so "AB12" gives 12. A reference with no digits
// gives 0.
int rowOf(const QString& ref)
{
    static const QRegularExpression digits(QStringLiteral("\\d+$"));
    return digits.match(ref).captured().toInt();
}
}  // namespace

bool XlsxSheet::negrito(const QString& ref) const
{
    const auto it = cells.constFind(ref);
    // A missing cell or a style number past the bold table counts as not bold.
    return it != cells.constEnd() && it->estilo < estilosNegrito.size() && estilosNegrito[it->estilo];
}

XlsxSheet LeXlsx(const QString& arquivo)
{
    XlsxSheet sheet;
    QStringList strings;
    try {
        // Only this part may be absent. A failure on styles or sheet1 propagates.
        strings = sharedStrings(ParteXlsx(arquivo, QStringLiteral("xl/sharedStrings.xml")));
    } catch (const std::runtime_error&) {
        // a sheet without any text has no shared strings part
    }

    {
        // Each `<font>` appends false, and a `<b>` inside it flips that last entry. Each `<xf>`
        // under cellXfs then looks up its fontId, where an unknown id gives false, so entry s
        // tells whether cell style s is bold.
        QXmlStreamReader r(ParteXlsx(arquivo, QStringLiteral("xl/styles.xml")));
        QList<bool> fontsBold;
        bool inFonts = false, inXfs = false;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement()) {
                if (r.name() == u"fonts")
                    inFonts = true;
                else if (r.name() == u"cellXfs")
                    inXfs = true;
                else if (inFonts && r.name() == u"font")
                    fontsBold << false;
                else if (inFonts && r.name() == u"b")
                    fontsBold.last() = true;
                else if (inXfs && r.name() == u"xf")
                    sheet.estilosNegrito << fontsBold.value(r.attributes().value(QLatin1String("fontId")).toInt(), false);
            } else if (r.isEndElement()) {
                if (r.name() == u"fonts")
                    inFonts = false;
                else if (r.name() == u"cellXfs")
                    inXfs = false;
            }
        }
    }

    QXmlStreamReader r(ParteXlsx(arquivo, QStringLiteral("xl/worksheets/sheet1.xml")));
    QString ref;
    XlsxCell cell;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == u"col") {
            const auto a = r.attributes();
            // min and max are inclusive: min=2, max=4 sets columns 2, 3 and 4 to the same width.
            for (int c = a.value(QLatin1String("min")).toInt(); c <= a.value(QLatin1String("max")).toInt(); ++c)
                sheet.larguras[c] = a.value(QLatin1String("width")).toDouble();
        } else if (r.isStartElement() && r.name() == u"c") {
            const auto a = r.attributes();
            ref = a.value(QLatin1String("r")).toString();
            cell = XlsxCell();
            cell.estilo = a.value(QLatin1String("s")).toInt();
            cell.texto = a.value(QLatin1String("t")) == u"s" || a.value(QLatin1String("t")) == u"inlineStr" || a.value(QLatin1String("t")) == u"str";
            const bool shared = a.value(QLatin1String("t")) == u"s";
            // Reads up to this cell's `</c>`. An inline string's `<is><t>` is handled by the `<t>`
            // branch.
            while (!(r.isEndElement() && r.name() == u"c") && !r.atEnd()) {
                r.readNext();
                if (r.isStartElement() && r.name() == u"v") {
                    const QString v = r.readElementText();
                    // A shared index outside the list gives an empty value.
                    cell.valor = shared ? strings.value(v.toInt()) : v;
                } else if (r.isStartElement() && r.name() == u"f") {
                    cell.formula = r.readElementText();
                } else if (r.isStartElement() && r.name() == u"t") {
                    cell.valor = r.readElementText();
                }
            }
            sheet.cells.insert(ref, cell);
            // Rows count even for cells with no value, as long as a `<c>` element exists.
            sheet.ultimaLinha = std::max(sheet.ultimaLinha, rowOf(ref));
        }
    }
    if (r.hasError())
        throw std::runtime_error(r.errorString().toStdString());
    return sheet;
}
