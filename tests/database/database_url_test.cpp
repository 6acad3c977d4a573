#include "database/database_url.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace vs {
namespace {

TEST(DatabaseUrl, EachFormParses)
{
    using D = DatabaseDriver;
    const struct {
        const char* url;
        DatabaseUrl expected;
    } cases[] = {
        {"odbc:GameServer", {D::Odbc, "", "", 0, "GameServer"}},
        {"odbc:DRIVER={MariaDB Unicode};SERVER=127.0.0.1;UID=sa",
         {D::Odbc, "", "", 0, "DRIVER={MariaDB Unicode};SERVER=127.0.0.1;UID=sa"}},
        {"mysql://sa@db.example.org:3307/MuOnline", {D::MySql, "sa", "db.example.org", 3307, "MuOnline"}},
        {"mysql://sa@127.0.0.1/MuOnline", {D::MySql, "sa", "127.0.0.1", 3306, "MuOnline"}},
        {"postgresql://game_op@localhost:65535/mu", {D::PostgreSql, "game_op", "localhost", 65535, "mu"}},
        {"postgresql://u@h/d", {D::PostgreSql, "u", "h", 5432, "d"}},
        {"sqlite:/tmp/game.db", {D::Sqlite, "", "", 0, "/tmp/game.db"}},
        {"sqlite:relative dir/game.db", {D::Sqlite, "", "", 0, "relative dir/game.db"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseDatabaseUrl(c.url), c.expected) << c.url;
}

TEST(DatabaseUrl, BadUrlsSayWhatIsWrongAndWhatTheFormsAre)
{
    const struct {
        std::string url;
        const char* why;
    } cases[] = {
        {"", "of no kind known"},
        {"mssql://sa@host/db", "of no kind known"},
        {"MYSQL://sa@host/db", "of no kind known"},
        {"odbc:", "no data source"},
        {"sqlite:", "no file"},
        {"mysql://host/db", "no user"},
        {"mysql://@host/db", "no user"},
        {"mysql://sa:secret@host/db", "holds a password"},
        {"odbc:DRIVER={X};UID=sa;PWD=secret", "holds a password"},
        {"odbc:DRIVER={X}; pwd = secret;UID=sa", "holds a password"},
        {"odbc:Password=secret", "holds a password"},
        {"postgresql://sa@host", "no database"},
        {"postgresql://sa@host/", "no database"},
        {"postgresql://sa@/db", "no host"},
        {"mysql://sa@host:/db", "no port"},
        {"mysql://sa@host:0/db", "no port"},
        {"mysql://sa@host:65536/db", "no port"},
        {"mysql://sa@host:12a/db", "no port"},
        {"mysql://sa@ho st/db", "no name or address"},
        {"mysql://sa@host/db/extra", "more after"},
        {"mysql://sa@host/db?ssl=1", "more after"},
        {std::string("sqlite:a\nb"), "one line"},
    };
    for (const auto& c : cases) {
        try {
            parseDatabaseUrl(c.url);
            ADD_FAILURE() << "accepted: " << c.url;
        } catch (const DatabaseError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.why), std::string::npos) << c.url << ": " << message;
            EXPECT_NE(message.find("sqlite:PATH"), std::string::npos) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
            EXPECT_EQ(message.find("secret"), std::string::npos) << "the password repeated: " << message;
        }
    }
}

TEST(DatabaseUrl, PasswordComesFromTheEnvironmentOnly)
{
    ::unsetenv("VAULTSMITH_DB_PASSWORD");
    EXPECT_EQ(passwordFromEnvironment(), std::nullopt);
    ::setenv("VAULTSMITH_DB_PASSWORD", "", 1);
    EXPECT_EQ(passwordFromEnvironment(), std::string());
    ::setenv("VAULTSMITH_DB_PASSWORD", "p'a;ss", 1);
    EXPECT_EQ(passwordFromEnvironment(), std::string("p'a;ss"));
    ::unsetenv("VAULTSMITH_DB_PASSWORD");
    EXPECT_FALSE(takesPassword(parseDatabaseUrl("sqlite:x.db")));
    EXPECT_TRUE(takesPassword(parseDatabaseUrl("odbc:x")));
}

}  // namespace
}  // namespace vs
