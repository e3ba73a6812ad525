// Steps shared by the browser tests that sign in: the SMS code the stub printed, the sign-in screen
// behind the splash, and what the page keeps once signed in.
import { readFileSync } from 'node:fs';
import type { Page } from 'playwright-core';
import { laneMark } from '../stub-platform/server.mjs';
import { printedSmsCodes } from '../stub-platform/sms.mjs';
import { STUB_LOG } from './ports.mjs';
import { pastSplash } from './splash.mjs';

const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

/** The codes the stub printed for `phone`, oldest first: on the lane of `origin`, or on its main platform. */
function codesPrinted(phone: string, origin?: string): string[] {
  const mark = origin === undefined ? undefined : laneMark(origin);
  return printedSmsCodes(readFileSync(STUB_LOG, 'utf8'))
    .filter((printed) => printed.phone === phone && printed.lane === mark)
    .map((printed) => printed.code);
}

/**
 * The latest code the stub printed for `phone` (on the lane of `origin`, when given) once it has
 * printed more than `notBefore`, waiting for it to appear in the stub's log.
 */
export async function readSmsCode(phone: string, notBefore = 0, origin?: string): Promise<string> {
  for (let waited = 0; waited < 5000; waited += 100) {
    const codes = codesPrinted(phone, origin);
    if (codes.length > notBefore) return codes.at(-1)!;
    await sleep(100);
  }
  throw new Error(`the stub printed no SMS code for ${phone}`);
}

/** How many codes the stub has printed for `phone` so far (on the lane of `origin`, when given). */
export const printedCodes = (phone: string, origin?: string): number => codesPrinted(phone, origin).length;

let smsTurn: Promise<unknown> = Promise.resolve();

/**
 * Runs `step` (asking for a code and reading it) after every step begun before it has ended, so that
 * tests running side by side never read each other's code for a number they share.
 */
export function inSmsTurn<T>(step: () => Promise<T>): Promise<T> {
  const turn = smsTurn.then(step);
  smsTurn = turn.catch(() => {});
  return turn;
}

/**
 * Signs in through the platform API alone and answers the bearer token; with `origin`, on the stub's
 * lane for that page origin.
 */
export async function signInThroughApi(stubUrl: string, phone: string, origin?: string): Promise<string> {
  const post = (path: string, body: unknown) =>
    fetch(`${stubUrl}/api/v1/vra/${path}`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', ...(origin && { Origin: origin }) },
      body: JSON.stringify(body),
    }).then((res) => res.json() as Promise<{ token?: string }>);
  const answer = await inSmsTurn(async () => {
    const before = printedCodes(phone, origin);
    await post('sms/send-code', { phone });
    return post('login', { phone, code: await readSmsCode(phone, before, origin) });
  });
  if (!answer.token) throw new Error(`sign-in of ${phone} failed: ${JSON.stringify(answer)}`);
  return answer.token;
}

/** Waits past the splash until the sign-in screen shows. */
export async function reachSignIn(page: Page): Promise<void> {
  await pastSplash(page, 15_000);
  await page.getByPlaceholder('请输入手机号').waitFor({ timeout: 15_000 });
}

/** The signed-in user the app store keeps, or null. */
export async function storedUser(page: Page): Promise<Record<string, unknown> | null> {
  return page.evaluate(() => JSON.parse(localStorage.getItem('tavrine-vra-v0.1') ?? 'null')?.user ?? null);
}

/** The name of the user the frame shows as signed in; null when the frame is not on show. */
export async function signedInName(page: Page): Promise<string | null> {
  const name = page.locator('.app-frame .topbar-user-text b');
  return (await name.count()) ? name.first().getAttribute('title') : null;
}

/** Signs `phone` in on the sign-in screen with the code the stub printed, until the demand list shows. */
export async function signInOnScreen(page: Page, phone: string): Promise<void> {
  await reachSignIn(page);
  const before = printedCodes(phone);
  await page.getByPlaceholder('请输入手机号').fill(phone);
  await page.getByRole('button', { name: '获取验证码' }).click();
  await page.getByPlaceholder('6 位验证码').fill(await readSmsCode(phone, before));
  await page.getByRole('button', { name: '登录', exact: true }).click();
  await page.locator('.demand-list').waitFor();
}
