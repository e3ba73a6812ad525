// Past the splash that opens every start of the application. Shared by the browser tests and the
// browser benchmarks.

/**
 * Presses "跳过 →" while the splash is there. The splash also leaves by itself after five seconds,
 * which on a busy machine can pass before the press: either way this ends once the splash is gone.
 * @param {import('playwright-core').Page} page
 * @param {number} [timeout]
 */
export async function pastSplash(page, timeout) {
  await page.locator('#root > *').first().waitFor({ timeout });
  void page
    .getByRole('button', { name: '跳过 →' })
    .click({ timeout })
    .catch(() => {});
  await page.getByTestId('splash').waitFor({ state: 'detached', timeout });
}
