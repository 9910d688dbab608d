#include "APP/Network/Link/LocalNetworkInfo.h"

#include <gmock/gmock.h>

#include "rig/Network/ShopNetwork.h"
#include "tests/Support/TestSupport.h"

namespace {

using namespace Sys::Net;
using rig::ShopNetwork;
using testing::ElementsAre;

class NetworkInfo : public testing::Test {
protected:
    bool Read(std::string_view resolverText = {}) {
        test::WriteFile(m_scratch.Path() / "resolv.conf", resolverText);
        return GetLocalNetworkInfo(m_info, "resolv.conf");
    }

    ShopNetwork m_shop;
    rig::ShopHost& m_host = m_shop.AddHost();
    rig::NetworkNamespace::Visit m_visit = m_host.Enter();
    test::ScratchDirectory m_scratch;
    LocalNetworkInfo m_info;
};

TEST_F(NetworkInfo, DescribesTheInterfaceThatLeadsOutsideAndNoticesChanges) {
    m_host.Configure({"link set eth0 address 02:00:ab:cd:ef:09"});
    EXPECT_TRUE(IsLocalAddressChanged(m_info));
    ASSERT_TRUE(Read("nameserver 10.0.0.1\n"));
    EXPECT_EQ(m_info.interfaceName, "eth0");
    EXPECT_EQ(m_info.address, m_host.Address());
    EXPECT_EQ(m_info.netmask, ShopNetwork::kNetmask);
    EXPECT_EQ(m_info.gateway, ShopNetwork::kRouterAddress);
    EXPECT_EQ(m_info.macAddress, "0200ABCDEF09");
    EXPECT_FALSE(IsLocalAddressChanged(m_info));

    m_host.Configure({"address flush dev eth0"});
    EXPECT_TRUE(IsLocalAddressChanged(m_info));
    EXPECT_FALSE(Read());
    EXPECT_EQ(m_info.error, boost::system::errc::network_unreachable);
    EXPECT_EQ(m_info.address, 0u);
    EXPECT_EQ(m_info.gateway, ShopNetwork::kRouterAddress);

    ClearLocalNetworkInfo(m_info);
    EXPECT_TRUE(m_info.netmask == 0 && m_info.gateway == 0 && m_info.nameServers.empty());
    EXPECT_EQ(m_info.interfaceName + m_info.macAddress, "eth00200ABCDEF09");
}

TEST_F(NetworkInfo, FindsTheGatewayBehindOtherTablesInALongDump) {
    std::string routes = "route add default via 192.168.10.200 table 7\n";
    for (int i = 0; i < 250; ++i) {
        routes += "route add 10.0." + std::to_string(i) + ".0/24 via 192.168.10.201 table 7\n";
    }
    test::WriteFile(m_scratch.Path() / "routes", routes + "route add 10.1.0.0/16 via 192.168.10.202\n");
    m_host.Configure({"-batch routes"});
    ASSERT_TRUE(Read());
    EXPECT_EQ(m_info.gateway, ShopNetwork::kRouterAddress);

    // Without a default route the probe needs an address that can be reached, and there is no gateway.
    m_host.Configure({"route del default"});
    test::WriteFile(m_scratch.Path() / "site.conf", "route_probe_address = 10.1.0.1\n");
    ASSERT_TRUE(Read());
    EXPECT_EQ(m_info.gateway, 0u);
}

TEST_F(NetworkInfo, TakesOnlyWholeNameServerLines) {
    EXPECT_TRUE(
        Read("nameserver 10.0.0.2\nnameserver\n#nameserver 10.0.0.3\nnameserver 10.0.0.4 # old\n"
             "nameserver what\n  NameServer\t10.0.0.1  \nnameserver ::1"));
    EXPECT_THAT(m_info.nameServers, ElementsAre(0x0A000002, 0x0A000001));
    EXPECT_FALSE(m_info.error);

    EXPECT_TRUE(Read("nameserver what\n"));
    EXPECT_TRUE(m_info.error && m_info.nameServers.empty());

    EXPECT_FALSE(GetLocalNetworkInfo(m_info, "missing"));
    EXPECT_EQ(m_info.error, boost::system::errc::no_such_file_or_directory);
}

}  // namespace
