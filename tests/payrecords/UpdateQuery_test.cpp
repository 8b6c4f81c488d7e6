#include "MainTestSupport.h"
#include "foundation/LocalHttpServer.h"

#include "foundation/Internet.h"


using namespace maintest;

namespace {

// The update service sends its answer 2 bytes a second: the first activation
// waits no longer than the version query's limit, offers nothing, and the main
// window is ready for work.
TEST_F(MainWindowTest, ASlowUpdateServiceHoldsTheStartOnlyForTheQuerysLimit)
{
    testhttp::LocalHttpServer server;
    server.set(QStringLiteral("version.txt"),
               testhttp::Reply{200, QByteArray(400, ' ') + "file-9.99 ", -1, {}, 2});
    start();
    CfgUpdateKey = QStringLiteral("a key");
    CfgUpdateService = server.url(QStringLiteral("version.txt"));
    StandInUser user;
    window->FormActivate();
    CfgUpdateKey.clear();
    CfgUpdateService.clear();
    // The server would go on for over three minutes.
    EXPECT_FALSE(server.requests().isEmpty());
    EXPECT_EQ(server.slowBodiesFinished(), 0) << "the start waited for the whole answer";
    EXPECT_TRUE(AnnouncedVersion.isEmpty());
    EXPECT_FALSE(user.sawBoxContaining(QStringLiteral("9.99")));
    EXPECT_TRUE(window->LoggedIn());
    EXPECT_FALSE(window->findChild<QWidget *>(QStringLiteral("Panel1"))->isHidden());
    EXPECT_FALSE(window->findChild<QWidget *>(QStringLiteral("Page1"))->isHidden());
    EXPECT_TRUE(module->SalTbl.isOpen());
}

} // namespace
