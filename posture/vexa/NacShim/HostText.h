// The fixed texts that the plug-in shows. The host owns their wording and hands them out by these numbers.
#pragma once

enum class HostText : int {
    // The tile
    ModuleName = 409,    ///< Also the plug-in's label.
    ModuleTooltip = 687, ///< Of the tile's heading.
    InitialStatus = 411, ///< The first status line after a reset.
    InitialDetail = 453, ///< The second.
    StartingTitle = 449, ///< The first status line while the link starts.
    StartingText = 450,  ///< The second.
    FailureTitle = 451,  ///< The first status line without an agent.
    FailureText = 452,   ///< The second.

    // The state in a word, in the tray and in the statistics
    Compliant = 461,
    NonCompliant = 462,
    Checking = 463,
    Unknown = 464, ///< Also stands in for a value that has not been reported yet.
    ActionNeeded = 488,
    Advisory = 490,

    // Buttons
    Help = 43,
    Close = 124,
    Details = 410,
    Hide = 431,
    Cancel = 432,
    Retry = 433,
    Done = 434,
    Start = 440,
    OpenLink = 441, ///< Unless the agent gives a caption.
    Skip = 442,
    SkipAll = 443,
    Yes = 459,
    No = 460,
    Quit = 491,
    Rescan = 492,
    SaveReport = 493,

    // The remediation window
    Summary = 413,
    RemediationDescription = 414,
    ActiveTitle = 415, ///< This and the next two head the panel of the active requirement.
    ActiveDescriptionTitle = 416,
    ActiveDescriptionDetails = 417,
    TimeAllowed = 418,
    TimeRemaining = 419,
    TimeWarning = 420,
    Progress = 421,
    UpdateDetails = 426,
    RequiredOutstanding = 427,   ///< Follows their number.
    NoRequiredOutstanding = 428, ///< Takes the place of both.
    ListDetails = 429,

    // Lists of requirements
    NameColumn = 422,
    StatusColumn = 424,
    DescriptionColumn = 684, ///< Replaces StatusColumn during a notification.
    Optional = 436,
    Required = 437,
    Manual = 438,
    Automatic = 439,
    StepComplete = 445, ///< This and the next four are the status of one requirement.
    StepRemediating = 446,
    StepWaitingForUser = 447,
    StepVerifying = 448,
    StepSkipped = 454,

    // Popups
    PopupTitle = 5,
    WebAgentPopupTitle = 494,
    CancelQuestion = 457,
    WebAgentCancelQuestion = 458,
    RemediationWaiting = 489, ///< Told when the user hides a window in which a requirement waits.
    UntrustedLink = 683,

    // Statistics: the groups, the names of their rows, and values
    ComplianceGroup = 465,
    ConnectionGroup = 466,
    CurrentStatusRow = 467,
    OutstandingRequiredRow = 468,
    OutstandingOptionalRow = 469,
    ModuleVersionRow = 470,
    PolicyServerRow = 471,
    LastCheckRow = 472,
    UsagePolicyRow = 482,
    NotAvailable = 37,
    None = 371, ///< A count of 0.
    UsagePolicyInitial = 487,
    UsagePolicyAccepted = 485,
    UsagePolicyDeclined = 486,
    UsagePolicyCleared = 175, ///< When there is no policy server any more.

    // The columns of the security products and of the system check
    ProductNameColumn = 473,
    ProductKindColumn = 474,
    ProductVersionColumn = 476,
    DefinitionsVersionColumn = 477,
    DefinitionsDateColumn = 478,
    SystemCheckFirstColumn = 480,
    SystemCheckSecondColumn = 268,
    SystemCheckThirdColumn = 481,
};
