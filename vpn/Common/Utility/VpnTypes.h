// The enumerations of the suite's VPN client that the common code takes as arguments.
#pragma once

enum class VPN_TUNNEL_SCOPE { User, Management };

// The VPN client gives these their values; here they are only put into words (see CStringUtils).
enum class STATE : int;
enum class VPNCON_SUBSTATE : int;
enum class IPC_MESSAGE_ID : int;
