#include "Atualizacao.h"

#include "Rede.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace {
#ifdef Q_OS_WIN
const QString kExt = QStringLiteral(".exe");
#else
const QString kExt;
#endif

QString erroHttp(QNetworkReply* reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError)
        return reply->errorString();
    if (status < 200 || status > 299)
        return QStringLiteral("HTTP %1 %2").arg(status).arg(
            reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    return {};
}
}  // namespace

QString NomeExecutavel() { return QStringLiteral("Vortan") + kExt; }
QString NomeExecutavelNovo() { return QStringLiteral("Vortan2") + kExt; }
QString NomeExecutavelAnterior() { return QStringLiteral("Vortan3") + kExt; }

TAtualizacao::TAtualizacao(const QString& pasta, const QString& url, int timeoutSegundos, QObject* parent)
    : QObject(parent), m_pasta(pasta), m_url(url), m_timeoutMs(timeoutSegundos * 1000)
{
}

QString TAtualizacao::caminho(const QString& nome) const { return QDir(m_pasta).filePath(nome); }

QString TAtualizacao::urlArquivo() const
{
    QString base = m_url;
    if (!base.isEmpty() && !base.endsWith(u'/'))
        base += u'/';
    return base + NomeExecutavelNovo();
}

QNetworkRequest TAtualizacao::pedido() const
{
    QNetworkRequest request{QUrl(urlArquivo())};
    request.setTransferTimeout(m_timeoutMs);
    return request;
}

bool TAtualizacao::ExcluiBackups(QString& erro) const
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

TAtualizacao::Tamanho TAtualizacao::ConsultaTamanho(QString& erro)
{
    QNetworkAccessManager net;
    QNetworkReply* reply = net.head(pedido());
    EsperaResposta(reply);
    erro = erroHttp(reply);
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    reply->deleteLater();
    if (!erro.isEmpty())
        return Tamanho::Falha;
    m_tamanhoAnunciado = length.isValid() ? length.toLongLong() : -1;
    return m_tamanhoAnunciado > 0 ? Tamanho::Anunciado : Tamanho::SemTamanho;
}

bool TAtualizacao::BaixaETroca(const QString& sha256Publicado, QString& erro)
{
    const QByteArray esperado = sha256Publicado.trimmed().toLower().toLatin1();
    if (esperado.size() != 64) {
        erro = QStringLiteral("a assinatura SHA-256 da nova versão não foi publicada");
        return false;
    }
    const QString novo = caminho(NomeExecutavelNovo());
    QFile arquivo(novo);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        erro = arquivo.errorString();
        return false;
    }

    QNetworkAccessManager net;
    QNetworkReply* reply = net.get(pedido());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    qint64 recebidos = 0;
    QString falhaEscrita;
    bool iniciado = false;
    auto inicia = [&] {
        if (iniciado)
            return;
        iniciado = true;
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        emit WorkBegin(length.isValid() ? length.toLongLong() : m_tamanhoAnunciado);
    };
    // Writes, digests and counts what arrived; false once the file has refused a piece.
    auto grava = [&](const QByteArray& parte) {
        if (!falhaEscrita.isEmpty())
            return false;
        if (arquivo.write(parte) != parte.size()) {
            falhaEscrita = arquivo.errorString();
            return false;
        }
        hash.addData(parte);
        recebidos += parte.size();
        return true;
    };
    connect(reply, &QNetworkReply::metaDataChanged, this, inicia);
    connect(reply, &QNetworkReply::readyRead, this, [&] {
        inicia();
        if (grava(reply->readAll()))
            emit Work(recebidos);
        else
            reply->abort();
    });
    EsperaResposta(reply);
    disconnect(reply, nullptr, this, nullptr);
    grava(reply->readAll());
    erro = falhaEscrita.isEmpty() ? erroHttp(reply) : falhaEscrita;
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    reply->deleteLater();
    if (!arquivo.flush() && erro.isEmpty())
        erro = arquivo.errorString();
    arquivo.close();
    if (erro.isEmpty() && length.isValid() && length.toLongLong() != recebidos)
        erro = QStringLiteral("download incompleto: %1 de %2 bytes").arg(recebidos).arg(length.toLongLong());
    if (erro.isEmpty() && recebidos == 0)
        erro = QStringLiteral("download vazio");
    if (erro.isEmpty() && hash.result().toHex() != esperado)
        erro = QStringLiteral("o arquivo baixado não confere com a assinatura SHA-256 publicada");
    if (!erro.isEmpty()) {
        // Never leave a file that was not verified where it could be taken for the program.
        QFile::remove(novo);
        return false;
    }
    emit WorkEnd();

    arquivo.setPermissions(arquivo.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup
                           | QFileDevice::ExeOther | QFileDevice::ReadOwner);
    const QString atual = caminho(NomeExecutavel());
    const QString anterior = caminho(NomeExecutavelAnterior());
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
