#pragma once

#include "Core/Flavour/Flavour.h"

#include <QColor>

/// The colours of one flavour, in one table: the look with its button styles, the album's
/// status colour and the navigation bar read them here. Values are given Quovix first, then Brivel.
struct FlavourColors
{
    /// The scene's accent colour: black, or 40/18/1.
    QColor accent;
    /// Texts, template icons, bar titles and bar buttons: white, or 40/18/1.
    QColor text;
    /// Cards, badges and panels: 32/31/32, or white at opacity 0.3.
    QColor card;
    /// The album card and the theme card's information row: 32/31/32, or 40/18/1.
    QColor solidCard;
    /// The accent fill: 218/3/71, or 255/156/83.
    QColor accentFill;
    /// Arrow discs, thumbnail outlines, step titles, number circles: 218/3/71, or 252/255/97.
    QColor highlight;
    /// The tertiary button's fill: 218/3/71, or 40/18/1.
    QColor tertiaryFill;
    /// Dark panels under white texts: black, or 40/18/1.
    QColor panel;
    /// The veil over the tab bar's blur: dark grey at opacity 0.55, or white at opacity 0.45.
    QColor tabBarVeil;
    /// The icons of the tabs not selected: black, or 40/18/1.
    QColor tabIcon;
    /// The selected tab's icon: 218/3/71, or 255/156/83.
    QColor selectedTabIcon;
    /// The screens' background gradient, top: black, or 255/156/83.
    QColor backgroundTop;
    /// The screens' background gradient, bottom: black, or 234/122/40.
    QColor backgroundBottom;
    /// The fill of an in-app notification banner: near-black, or white, both at opacity 0.95.
    QColor bannerFill;

    /// The colours of `flavour`.
    [[nodiscard]] static const FlavourColors &of(Flavour flavour);
    /// The failure red of both flavours, 212/45/45.
    [[nodiscard]] static QColor failure();
    /// The system gray of both flavours, 142/142/147.
    [[nodiscard]] static QColor gray();
};
