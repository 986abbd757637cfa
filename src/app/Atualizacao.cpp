/*
 * Downloads a new build of the program, checks it against a published SHA-256 and swaps it in for
 * the running executable by renaming files in the program's folder. ConfigAtualizacao::lida reads
 * the address, timeout, http permission and size cap from the settings. ConsultaTamanho sends a
 * HEAD request and stores the announced size in m_tamanhoAnunciado, which BaixaETroca then uses as
 * its byte limit, so the HEAD should come first; without it the configured cap applies. Both
 * requests are first checked by enderecoRecusado and follow redirects through
 * segueSoMesmoServidor. BaixaETroca streams the GET body to the new file while hashing and
 * counting it, then moves the current file to the previous name and the new one to the current
 * name.
 */
#include "Atualizacao.h"

#include "Rede.h"
#include "Settings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace {
#ifdef Q_OS_WIN
// Windows executables carry ".exe"; elsewhere the names have no extension.
const QString kExt = QStringLiteral(".exe");
#else
const QString kExt;
#endif

// Converts max_mb to bytes and sizes the reply's read buffer.
constexpr qint64 kMegabyte = 1024 * 1024;

// What failed, in Portuguese, before the technical text.
QString erroHttp(QNetworkReply* reply, const QString& acao)
{
    // The status is tested before the network error, so a non-2xx answer is reported by its HTTP
    // code rather than by Qt's generic text; an empty result means success.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299))
        return QStringLiteral("o servidor de atualização respondeu HTTP %1 %2")
            .arg(status.toInt())
            .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    if (reply->error() != QNetworkReply::NoError)
        return QStringLiteral("falha de rede ao %1 (%2): %3").arg(acao, reply->url().toDisplayString(), reply->errorString());
    return {};
}

int portaDe(const QUrl& url) { return url.port(url.scheme() == u"https" ? 443 : 80); }
}  // namespace

// Missing keys keep the struct's defaults; the url is trimmed, so blanks alone count as no server.
ConfigAtualizacao ConfigAtualizacao::lida()
{
    ConfigAtualizacao c;
    c.url = Settings::value(QStringLiteral("update/url")).toString().trimmed();
    c.timeoutSegundos = Settings::value(QStringLiteral("update/timeout"), c.timeoutSegundos).toInt();
    c.permiteHttp = Settings::value(QStringLiteral("update/allow_http"), false).toBool();
    bool ok = false;
    const double mb = Settings::value(QStringLiteral("update/max_mb")).toDouble(&ok);
    // Only a parsed, positive max_mb replaces the default cap, e.g. 1.5 gives 1.5 × 1048576 =
    // 1572864 bytes; zero, negative or text keep the default.
    if (ok && mb > 0)
        c.limiteBytes = qint64(mb * kMegabyte);
    return c;
}

// The previous file is the backup that ExcluiBackups later deletes.
QString NomeExecutavel() { return QStringLiteral("Vortan") + kExt; }
QString NomeExecutavelNovo() { return QStringLiteral("Vortan2") + kExt; }
QString NomeExecutavelAnterior() { return QStringLiteral("Vortan3") + kExt; }

Atualizacao::Atualizacao(const QString& pasta, const ConfigAtualizacao& config, QObject* parent)
    : QObject(parent), m_pasta(pasta), m_config(config)
{
}

QString Atualizacao::caminho(const QString& nome) const { return QDir(m_pasta).filePath(nome); }

QString Atualizacao::urlArquivo() const
{
    QString base = m_config.url;
    if (!base.isEmpty() && !base.endsWith(u'/'))
        base += u'/';
    return base + NomeExecutavelNovo();
}

// Qt takes the timeout in milliseconds. With UserVerifiedRedirectPolicy each redirect waits for
// redirectAllowed, which only segueSoMesmoServidor emits.
QNetworkRequest Atualizacao::pedido() const
{
    QNetworkRequest request{QUrl(urlArquivo())};
    request.setTransferTimeout(m_config.timeoutSegundos * 1000);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    return request;
}

// An empty result means the address may be used; the check runs on the full file URL in strict
// parsing mode.
QString Atualizacao::enderecoRecusado() const
{
    const QUrl url(urlArquivo(), QUrl::StrictMode);
    const QString esquema = url.scheme();
    if (!url.isValid() || url.host().isEmpty() || (esquema != u"https" && esquema != u"http"))
        return QStringLiteral("endereço de atualização inválido: %1").arg(m_config.url);
    // The digest is checked either way; http is still refused unless asked for, as anyone on
    // the path could feed the download.
    if (esquema == u"http" && !m_config.permiteHttp)
        return QStringLiteral("o endereço de atualização %1 usa http, sem criptografia; use https ou defina "
                              "allow_http=true na seção [update] das configurações")
            .arg(m_config.url);
    return {};
}

// `recusa` is captured by reference, so callers disconnect the reply before that string goes out
// of scope. The target is resolved against the original URL, so a relative Location header is
// compared as the absolute address it leads to.
void Atualizacao::segueSoMesmoServidor(QNetworkReply* reply, QString& recusa)
{
    const QUrl origem(urlArquivo());
    connect(reply, &QNetworkReply::redirected, this, [reply, origem, &recusa](const QUrl& destino) {
        const QUrl alvo = origem.resolved(destino);
        if (alvo.scheme() == origem.scheme() && alvo.host() == origem.host() && portaDe(alvo) == portaDe(origem)) {
            emit reply->redirectAllowed();
            return;
        }
        recusa = QStringLiteral("redirecionamento para outro servidor recusado (%1)").arg(alvo.toDisplayString());
        // Aborting ends the reply with a cancellation error; callers report `recusa` in its place.
        reply->abort();
    });
}

// Missing files are not an error. The first file that exists but cannot be removed stops the loop,
// so the later one is left untouched.
bool Atualizacao::ExcluiBackups(QString& erro) const
{
    for (const QString& nome : {NomeExecutavelAnterior(), NomeExecutavelNovo()}) {
        QFile f(caminho(nome));
        if (f.exists() && !f.remove()) {
            erro = nome + u' ' + f.errorString();
            return false;
        }
    }
    return true;
}

Atualizacao::Tamanho Atualizacao::ConsultaTamanho(QString& erro)
{
    // A blank address is not a failure; it just means updates are not configured.
    if (m_config.url.trimmed().isEmpty())
        return Tamanho::SemServidor;
    erro = enderecoRecusado();
    if (!erro.isEmpty())
        return Tamanho::Falha;
    // The manager lives only for this call, so the reply must finish before returning.
    QNetworkAccessManager net;
    QNetworkReply* reply = net.head(pedido());
    QString recusa;
    segueSoMesmoServidor(reply, recusa);
    EsperaResposta(reply);
    // Drops the redirect handler so it can no longer write to the local `recusa`.
    disconnect(reply, nullptr, this, nullptr);
    erro = recusa.isEmpty() ? erroHttp(reply, QStringLiteral("consultar a nova versão")) : recusa;
    // The header is read before deleteLater queues the reply's deletion.
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    reply->deleteLater();
    if (!erro.isEmpty())
        return Tamanho::Falha;
    // Set only on success; a failed query leaves the earlier value. A missing or zero
    // Content-Length yields SemTamanho.
    m_tamanhoAnunciado = length.isValid() ? length.toLongLong() : -1;
    return m_tamanhoAnunciado > 0 ? Tamanho::Anunciado : Tamanho::SemTamanho;
}

bool Atualizacao::BaixaETroca(const QString& sha256Publicado, QString& erro)
{
    // toHex produces lowercase, so the published digest is lowercased to match; anything but 64
    // characters after trimming is refused before any request.
    const QByteArray esperado = sha256Publicado.trimmed().toLower().toLatin1();
    if (esperado.size() != 64) {
        erro = QStringLiteral("a assinatura SHA-256 da nova versão não foi publicada");
        return false;
    }
    erro = enderecoRecusado();
    if (!erro.isEmpty())
        return false;
    // Nothing past the announced size nor past the cap reaches the disk.
    const QString limiteMb = QString::number(double(m_config.limiteBytes) / kMegabyte, 'g', 6);
    // An announced size above the cap is refused before the file is opened or the GET sent.
    if (m_tamanhoAnunciado > m_config.limiteBytes) {
        erro = QStringLiteral("a nova versão anuncia %1 bytes, acima do limite de %2 MB (max_mb na seção [update])")
                   .arg(m_tamanhoAnunciado)
                   .arg(limiteMb);
        return false;
    }
    qint64 limite = m_config.limiteBytes;
    QString excesso = QStringLiteral("o download excede o limite de %1 MB (max_mb na seção [update])").arg(limiteMb);
    // A known announced size tightens the limit: with 5000000 announced and the default cap, no
    // more than 5000000 bytes are accepted.
    if (m_tamanhoAnunciado > 0) {
        limite = m_tamanhoAnunciado;
        excesso = QStringLiteral("o download excede os %1 bytes anunciados pelo servidor").arg(limite);
    }
    const QString novo = caminho(NomeExecutavelNovo());
    QFile arquivo(novo);
    const QString falhaGravacao = QStringLiteral("não foi possível gravar %1: ").arg(NomeExecutavelNovo());
    // Truncation discards whatever an earlier attempt left in the new file.
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        erro = falhaGravacao + arquivo.errorString();
        return false;
    }

    QNetworkAccessManager net;
    QNetworkReply* reply = net.get(pedido());
    // Keeps the reply's buffer to 1 MiB, so each check in `recebe` sees at most that much pending.
    reply->setReadBufferSize(kMegabyte);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    qint64 recebidos = 0;
    QString motivo;  // why the transfer was stopped on this side
    segueSoMesmoServidor(reply, motivo);
    // The first reason wins; a later stop only aborts again.
    auto para = [&](const QString& porque) {
        if (motivo.isEmpty())
            motivo = porque;
        reply->abort();
    };
    bool iniciado = false;
    // metaDataChanged also fires for redirect responses, so 3xx headers are skipped and the check
    // runs once, on the final response. WorkBegin gets -1 when neither the response nor the HEAD
    // gave a size.
    auto inicia = [&] {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (iniciado || (status >= 300 && status < 400))
            return;
        iniciado = true;
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > limite)
            para(excesso);
        else
            emit WorkBegin(length.isValid() ? length.toLongLong() : m_tamanhoAnunciado);
    };
    // Writes, digests and counts what arrived; false once the transfer was stopped.
    auto recebe = [&] {
        if (!motivo.isEmpty())
            return false;
        // Checked before reading, so an over-limit chunk is never written: with limite 1000, 900
        // received and 200 pending, the transfer stops at 900.
        if (recebidos + reply->bytesAvailable() > limite) {
            para(excesso);
            return false;
        }
        const QByteArray parte = reply->readAll();
        if (arquivo.write(parte) != parte.size()) {
            para(falhaGravacao + arquivo.errorString());
            return false;
        }
        hash.addData(parte);
        recebidos += parte.size();
        return true;
    };
    // Captures locals by reference; the disconnect after the wait keeps them from running once
    // this function has returned.
    connect(reply, &QNetworkReply::metaDataChanged, this, inicia);
    connect(reply, &QNetworkReply::readyRead, this, [&] {
        inicia();
        if (recebe())
            emit Work(recebidos);
    });
    EsperaResposta(reply);
    disconnect(reply, nullptr, this, nullptr);
    // Drains bytes still buffered when the reply finished without a further readyRead.
    recebe();
    // A local reason takes precedence over the cancellation error the abort produced.
    erro = motivo.isEmpty() ? erroHttp(reply, QStringLiteral("baixar a nova versão")) : motivo;
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    reply->deleteLater();
    if (!arquivo.flush() && erro.isEmpty())
        erro = falhaGravacao + arquivo.errorString();
    arquivo.close();
    // A shortfall against the final response's Content-Length reports a truncated transfer even
    // when the network reported none.
    if (erro.isEmpty() && length.isValid() && length.toLongLong() != recebidos)
        erro = QStringLiteral("download incompleto: %1 de %2 bytes").arg(recebidos).arg(length.toLongLong());
    if (erro.isEmpty() && recebidos == 0)
        erro = QStringLiteral("download vazio");
    // Compared last, on the complete file, only when nothing else failed.
    if (erro.isEmpty() && hash.result().toHex() != esperado)
        erro = QStringLiteral("o arquivo baixado não confere com a assinatura SHA-256 publicada");
    if (!erro.isEmpty()) {
        // Never leave a file that was not verified where it could be taken for the program.
        QFile::remove(novo);
        return false;
    }
    // WorkEnd is emitted only after the file passed every check.
    emit WorkEnd();

    // Marks the verified file executable, which Unix systems need before it can be started.
    arquivo.setPermissions(arquivo.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup
                           | QFileDevice::ExeOther | QFileDevice::ReadOwner);
    const QString atual = caminho(NomeExecutavel());
    const QString anterior = caminho(NomeExecutavelAnterior());
    // The current program is moved aside first; if the second rename fails it is renamed back, so
    // the folder keeps a runnable program whenever the rollback succeeds.
    const bool tinhaAtual = QFile::exists(atual);
    if (tinhaAtual && !QFile::rename(atual, anterior)) {
        erro = QStringLiteral("não foi possível renomear %1 para %2").arg(NomeExecutavel(), NomeExecutavelAnterior());
        QFile::remove(novo);
        return false;
    }
    if (!QFile::rename(novo, atual)) {
        erro = QStringLiteral("não foi possível renomear %1 para %2").arg(NomeExecutavelNovo(), NomeExecutavel());
        if (tinhaAtual)
            QFile::rename(anterior, atual);
        QFile::remove(novo);
        return false;
    }
    return true;
}
