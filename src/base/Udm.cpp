#include "Udm.h"

#include "Messages.h"
#include "Settings.h"

Tdm* dm = nullptr;

void MyConnection1AfterConnect(Database& db)
{
    db.setSessionMode({QStringLiteral("ONLY_FULL_GROUP_BY")});
}

Tdm::Tdm() : MyConnection1(QStringLiteral("MyConnection1"))
{
    MyConnection1.setProfile(Settings::mainProfile());
    MyConnection1.afterConnect = MyConnection1AfterConnect;
    MyConnection1.connectionLost = [this](bool connected) { MyConnection1ConnectionLost(connected); };
}

void Tdm::MyConnection1ConnectionLost(bool connected)
{
    // Past six losses in a row the counter stays put, so the warning repeats at every further loss.
    if (ContConexao > 5) {
        Mensagem(QString::fromUtf8(kMsgConexaoFalhando), QStringLiteral("Atenção"), MsgIcon::Warning);
        return;
    }
    ContConexao = connected ? 0 : ContConexao + 1;
}
