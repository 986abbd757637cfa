#pragma once

#include <QObject>
#include <QString>

class QNetworkReply;
class QNetworkRequest;

// Files of the automatic update, in the executable's folder: the program, the new version
// being downloaded and the previous version kept until the next start.
QString NomeExecutavel();          // "Vortan.exe" on Windows, "Vortan" elsewhere
QString NomeExecutavelNovo();      // "Vortan2.exe"
QString NomeExecutavelAnterior();  // "Vortan3.exe"

// The update's settings, section [update] of the settings file.
struct ConfigAtualizacao {
    QString url;  // the download folder ("https://host/instalador/"); the file name is appended
    int timeoutSegundos = 60;
    bool permiteHttp = false;  // allow_http: a plain http address is refused unless set
    qint64 limiteBytes = 200LL * 1024 * 1024;  // max_mb: no download grows past it

    static ConfigAtualizacao lida();
};

// Downloads the published executable, checks it against the SHA-256 head office published
// and swaps it in. Blocking for the caller (runs its own event loop while transferring);
// progress is reported by the signals.
class Atualizacao : public QObject {
    Q_OBJECT
public:
    Atualizacao(const QString& pasta, const ConfigAtualizacao& config, QObject* parent = nullptr);

    // Deletes the backups; false with the reason in `erro` when one cannot be deleted.
    bool ExcluiBackups(QString& erro) const;

    enum class Tamanho { Anunciado, SemTamanho, SemServidor, Falha };
    // HEAD of the new executable: whether the server announces its size. SemServidor when
    // no address is configured; Falha (no request sent) for an address that is not allowed.
    Tamanho ConsultaTamanho(QString& erro);

    // Downloads into the new executable's file, checks the digest and swaps the files.
    // False with the reason in `erro`; the running program is then left in place.
    bool BaixaETroca(const QString& sha256Publicado, QString& erro);

    QString urlArquivo() const;

signals:
    void WorkBegin(qint64 AWorkCountMax);
    void Work(qint64 AWorkCount);
    void WorkEnd();

private:
    QString caminho(const QString& nome) const;
    QString enderecoRecusado() const;
    QNetworkRequest pedido() const;
    // Follows a redirect on the configured scheme, host and port only; any other is refused
    // with its reason in `recusa` and the transfer aborted.
    void segueSoMesmoServidor(QNetworkReply* reply, QString& recusa);

    QString m_pasta;
    ConfigAtualizacao m_config;
    qint64 m_tamanhoAnunciado = -1;
};
