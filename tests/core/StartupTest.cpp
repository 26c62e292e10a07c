#include "core/Startup.h"
#include "core/Context.h"

#include <gtest/gtest.h>

using namespace velto;

TEST(Startup, AdminColumnByExecutableName)
{
    EXPECT_EQ(AdminKeyName(QStringLiteral("Velto")), QStringLiteral("VELTO_ADMIN"));
    EXPECT_EQ(AdminKeyName(QStringLiteral("Gorvix")), QStringLiteral("GORVIX_ADMIN"));
    EXPECT_EQ(AdminKeyName(QStringLiteral("velto")), QString()) << "exact letter case";
    EXPECT_EQ(AdminKeyName(QStringLiteral("Other")), QString());
    ContextScope scope;
    EXPECT_EQ(AdminKeyName(scope.context().ExeName), QStringLiteral("VELTO_ADMIN"));
}

TEST(Startup, AdministratorByTheList)
{
    struct Case {
        QStringList admins;
        QString user;
        bool admin;
    };
    const Case cases[] = {
        {{QString()}, QStringLiteral("ivanov"), true}, // nobody marked: everyone
        {{QString(), QString()}, QStringLiteral("ivanov"), true},
        {{QStringLiteral("Иванов")}, QStringLiteral("иВАНОВ"), true}, // any letter case
        {{QString(), QStringLiteral("petrov")}, QStringLiteral("PETROV"), true},
        {{QStringLiteral("petrov")}, QStringLiteral("ivanov"), false},
        {{}, QStringLiteral("ivanov"), false}, // a failed read
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsAdminUser(c.admins, c.user), c.admin)
            << c.admins.join(',').toStdString() << " / " << c.user.toStdString();
}

TEST(Startup, VersionTextWithoutLeadingZeros)
{
    ContextScope scope;
    EXPECT_EQ(VersionText(scope.context().VersionMajor, scope.context().VersionMinor),
              QStringLiteral("3.7"));
    EXPECT_EQ(VersionText(10, 0), QStringLiteral("10.0"));
}
