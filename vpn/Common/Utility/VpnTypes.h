// The enumerations of the suite's VPN client that the common code takes as arguments.
#pragma once

enum class VPN_TUNNEL_SCOPE { User, Management };
