#pragma once

class TFormMenu;

// Makes every screen the program has available to the main menu.
void RegistraTelas(TFormMenu& menu);
