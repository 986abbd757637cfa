/*
 * Reads the INI settings file and turns its [main], [erp] and [legacy] sections into connection
 * profiles, a background timeout and marker file paths. Every read goes through value, on whatever
 * file path() names at that moment. A Leitor reads one section and keeps only the first unusable
 * value with its reason, yet still returns a fallback, so the profile getters always give
 * something. verifica runs the same readers and reports that first reason, after checking that the
 * file exists, is readable and parses as INI.
 */
#include "Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <limits>

namespace {
// Empty until load is called; until then path() answers the default file.
QString g_path;
// Seconds used when [main]/background_timeout is missing or refused.
constexpr int kTempoFundo = 10;

// An unquoted value with commas is read back as a list; joined, a password such as
// "ab,cd" stays what was typed.
QString text(const QString& key, const QString& fallback = {})
{
    const QVariant v = Settings::value(key, fallback);
    return v.typeId() == QMetaType::QStringList ? v.toStringList().join(u',') : v.toString();
}

// Reads a profile's values, keeping the first one that cannot be used. Readers that only
// want the profile ignore it: the programs refuse such a file at start (Settings::verifica).
class Leitor {
public:
    explicit Leitor(const QString& section) : m_section(section) {}

    QString texto(const QString& key, const QString& fallback = {}) const { return text(chave(key), fallback); }

    int porta(const QString& key, int fallback)
    {
        return inteiro(key, fallback, 1, 65535, QStringLiteral("a porta deve ser um número de 1 a 65535"));
    }
    int segundos(const QString& key, int fallback)
    {
        return inteiro(key, fallback, 1, std::numeric_limits<int>::max(),
                       QStringLiteral("deve ser um número inteiro de segundos maior que zero"));
    }

    bool ssl()
    {
        // A missing key reads as off. Any word other than off or required is recorded and leaves
        // SSL not required.
        const QString v = texto(QStringLiteral("ssl"), QStringLiteral("off")).trimmed().toLower();
        if (v != u"off" && v != u"required")
            recusa(QStringLiteral("ssl"), v, QStringLiteral("use off ou required"));
        return v == u"required";
    }
    bool ligado(const QString& key, bool fallback)
    {
        const QString v = texto(key, fallback ? QStringLiteral("on") : QStringLiteral("off")).trimmed().toLower();
        if (v != u"off" && v != u"on")
            recusa(key, v, QStringLiteral("use on ou off"));
        // An unknown word such as yes is recorded, and the fallback decides the result: with true,
        // it stays on.
        return v == u"on" || (v != u"off" && fallback);
    }
    // A relative path is taken from the settings file's folder, where head office puts it.
    QString arquivo(const QString& key)
    {
        const QString v = texto(key).trimmed();
        // An empty value means no file, and nothing is checked.
        if (v.isEmpty())
            return v;
        // Example: ssl_ca=certs/ca.pem with the settings in /etc/app gives /etc/app/certs/ca.pem.
        // An absolute value is kept as written.
        const QString caminho = QFileInfo(QFileInfo(Settings::path()).absoluteDir(), v).absoluteFilePath();
        const QFileInfo info(caminho);
        // The driver takes its options as "name=value;..." text.
        if (caminho.contains(u';'))
            recusa(key, v, QStringLiteral("o caminho não pode conter ;"));
        else if (!info.isFile() || !info.isReadable())
            recusa(key, v, QStringLiteral("arquivo não encontrado ou sem permissão de leitura"));
        // The path is returned even when refused, so readers that ignore problema still receive
        // it.
        return caminho;
    }

    void recusa(const QString& key, const QString& valor, const QString& motivo)
    {
        // Only the first problem is kept, so verifica reports one fault per run.
        if (m_problema.isEmpty())
            m_problema = QStringLiteral("Configuração inválida em [%1] %2: \"%3\" (%4)")
                             .arg(m_section, key, valor, motivo);
    }
    QString problema() const { return m_problema; }

private:
    // QSettings addresses INI keys as section/key, for example main/host.
    QString chave(const QString& key) const { return m_section + u'/' + key; }

    int inteiro(const QString& key, int fallback, int minimo, int maximo, const QString& motivo)
    {
        // A key absent from the file takes the fallback silently. Only a value that is written but
        // unusable is recorded.
        if (!Settings::value(chave(key)).isValid())
            return fallback;
        const QString v = texto(key).trimmed();
        bool ok = false;
        const int n = v.toInt(&ok);
        // Example: connect_timeout=0 fails the minimum of 1, and read_timeout=abc fails toInt.
        // Each is recorded and the fallback is returned.
        if (ok && n >= minimo && n <= maximo)
            return n;
        recusa(key, v, motivo);
        return fallback;
    }

    QString m_section;
    QString m_problema;
};

// The keys every connection profile shares.
ConnectionProfile perfil(Leitor& l, const ConnectionProfile& defaults)
{
    ConnectionProfile p;
    // The server label comes only from the defaults; the file cannot change it.
    p.servidor = defaults.servidor;
    p.host = l.texto(QStringLiteral("host"), defaults.host);
    p.port = l.porta(QStringLiteral("port"), defaults.port);
    p.database = l.texto(QStringLiteral("database"), defaults.database);
    p.user = l.texto(QStringLiteral("user"), defaults.user);
    // The password has no default, so a missing key reads as empty.
    p.password = l.texto(QStringLiteral("password"));
    p.connectTimeoutSeconds = l.segundos(QStringLiteral("connect_timeout"), defaults.connectTimeoutSeconds);
    p.readTimeoutSeconds = l.segundos(QStringLiteral("read_timeout"), defaults.readTimeoutSeconds);
    p.writeTimeoutSeconds = l.segundos(QStringLiteral("write_timeout"), defaults.writeTimeoutSeconds);
    p.reconnectTimeoutSeconds = l.segundos(QStringLiteral("reconnect_timeout"), defaults.reconnectTimeoutSeconds);
    p.sslRequired = l.ssl();
    p.sslCa = l.arquivo(QStringLiteral("ssl_ca"));
    p.sslCert = l.arquivo(QStringLiteral("ssl_cert"));
    p.sslKey = l.arquivo(QStringLiteral("ssl_key"));
    // Off only by choice, for a server reached by an address its certificate does not name.
    p.sslVerifyHost = l.ligado(QStringLiteral("ssl_verify_host"), true);
    // Without a CA the driver would encrypt but take any certificate, a stranger's included.
    if (p.sslRequired && p.sslCa.isEmpty())
        l.recusa(QStringLiteral("ssl_ca"), QString(), QStringLiteral("obrigatório com ssl=required"));
    return p;
}

ConnectionProfile principal(Leitor& l)
{
    ConnectionProfile d;
    d.servidor = QStringLiteral("principal");
    d.host = QStringLiteral("localhost");
    d.database = d.user = QStringLiteral("zovodozavu_");
    return perfil(l, d);
}

Settings::BackOffice backOffice(Leitor& l, const Settings::BackOffice& defaults)
{
    Settings::BackOffice b;
    b.base = perfil(l, defaults.base);
    b.internalHost = l.texto(QStringLiteral("internal_host"), defaults.internalHost);
    b.externalHost = l.texto(QStringLiteral("external_host"), defaults.externalHost);
    b.firstHost = l.texto(QStringLiteral("first_host"), defaults.firstHost);
    b.secondHost = l.texto(QStringLiteral("second_host"), defaults.secondHost);
    b.internalPort = l.porta(QStringLiteral("internal_port"), defaults.internalPort);
    // The base host is overwritten with the external host, so a host key in these sections does
    // not reach the result.
    b.base.host = b.externalHost;
    return b;
}

Settings::BackOffice erp(Leitor& l)
{
    Settings::BackOffice d;
    d.base.servidor = QStringLiteral("do ERP");
    d.base.port = 3306;
    d.base.database = QStringLiteral("vortan");
    d.base.user = QStringLiteral("representante");
    d.base.connectTimeoutSeconds = 3;
    d.internalHost = d.externalHost = d.firstHost = d.secondHost = QStringLiteral("localhost");
    return backOffice(l, d);
}

Settings::BackOffice legacy(Leitor& l)
{
    // Reads [erp] with a separate reader so that its hosts become legacy's defaults. Problems
    // found there are dropped here; they surface only through verifica's own [erp] reader.
    Leitor semProblemas(QStringLiteral("erp"));
    const Settings::BackOffice e = erp(semProblemas);
    Settings::BackOffice d;
    d.base.servidor = QStringLiteral("do sistema antigo");
    d.base.port = 3307;
    d.base.database = QStringLiteral("caixa");
    d.base.user = QStringLiteral("root");
    d.base.connectTimeoutSeconds = 3;
    d.internalHost = e.internalHost;
    d.externalHost = e.externalHost;
    d.firstHost = e.firstHost;
    d.secondHost = e.secondHost;
    return backOffice(l, d);
}

QString problemaDoArquivo(const QString& path)
{
    const QFileInfo info(path);
    // Checks run in order: existence, then folder, then read permission, then INI syntax. The
    // first failure names the path.
    if (!info.exists())
        return QStringLiteral("Arquivo de configuração não encontrado: %1").arg(path);
    if (info.isDir())
        return QStringLiteral("O arquivo de configuração é uma pasta: %1").arg(path);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("Arquivo de configuração sem permissão de leitura: %1").arg(path);
    QSettings s(path, QSettings::IniFormat);
    s.allKeys();  // the status is known once the file was read
    if (s.status() != QSettings::NoError)
        return QStringLiteral("O arquivo de configuração não é um arquivo INI válido: %1").arg(path);
    return {};
}
}  // namespace

bool Settings::load(const QString& path)
{
    // Only records the path. Nothing is read or checked until verifica or a getter runs.
    g_path = path;
    return QFileInfo::exists(path);
}

QString Settings::verifica()
{
    const QString arquivo = problemaDoArquivo(path());
    if (!arquivo.isEmpty())
        return arquivo;
    // Each section has its own reader. At the end, a problem in main wins over one in erp, and erp
    // wins over legacy.
    Leitor main(QStringLiteral("main")), back(QStringLiteral("erp")), old(QStringLiteral("legacy"));
    principal(main);
    // Read only for its check; the value is discarded.
    main.segundos(QStringLiteral("background_timeout"), kTempoFundo);
    erp(back);
    legacy(old);
    for (const Leitor* l : {&main, &back, &old})
        if (!l->problema().isEmpty())
            return l->problema();
    return {};
}

QString Settings::path()
{
    return g_path.isEmpty() ? defaultPath() : g_path;
}

QString Settings::applicationDir()
{
    // Without an application object, the current directory is used.
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
}

QString Settings::defaultPath()
{
    return QDir(applicationDir()).filePath("vortan.ini");
}

QString Settings::pathFromArguments(const QStringList& arguments)
{
    // Example: app --config a.ini gives a.ini. A trailing --config with nothing after it falls
    // back to the default.
    const auto at = arguments.indexOf("--config");
    if (at >= 0 && at + 1 < arguments.size())
        return arguments.at(at + 1);
    return defaultPath();
}

QVariant Settings::value(const QString& key, const QVariant& fallback)
{
    // A QSettings object is built on each call for the current path(), so a later load redirects
    // every read.
    QSettings s(path(), QSettings::IniFormat);
    return s.value(key, fallback);
}

ConnectionProfile Settings::mainProfile()
{
    Leitor l(QStringLiteral("main"));
    return principal(l);
}

int Settings::backgroundTimeoutSeconds()
{
    Leitor l(QStringLiteral("main"));
    // Uses the same bounds and fallback that verifica checks, so a refused value quietly yields
    // ten seconds here.
    return l.segundos(QStringLiteral("background_timeout"), kTempoFundo);
}

Settings::BackOffice Settings::erpProfile()
{
    Leitor l(QStringLiteral("erp"));
    return erp(l);
}

Settings::BackOffice Settings::legacyProfile()
{
    Leitor l(QStringLiteral("legacy"));
    return legacy(l);
}

QString Settings::localMarkerPath()
{
    // A key written empty turns the local marker off. With no key at all, the default name is
    // looked for beside the executable.
    const QString p = text("markers/local", "Arquivo.txt");
    return p.isEmpty() ? QString() : QDir(applicationDir()).filePath(p);
}

QString Settings::globalMarkerPath()
{
#ifdef Q_OS_WIN
    // Outside Windows there is no default, so without the key the path is empty.
    return text("markers/global", "C:\\Vortan\\Arquivo.txt");
#else
    return text("markers/global");
#endif
}
