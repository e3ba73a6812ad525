/** How long after a submission the implementation page opens the board by itself. */
export const AUTO_JUMP_DELAY_MS = 3000;
