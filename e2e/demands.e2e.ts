// The demand journey in Chromium against the stub platform: sign in, create, rename, invite,
// discuss, clarify with the consultant, and hand the demand over to implementation.
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, expect, inject, it } from 'vitest';
import { launchBrowser, openPage, screenshot } from './browser';
import { rowsStack, scrollUntilDrawn } from './windowedRows';
import { openSignedIn } from './frameSteps';
import { signInOnScreen } from './loginSteps';

const PHONE = '13760000001';

let browser: Browser;
beforeAll(async () => {
  browser = await launchBrowser();
});
afterAll(() => browser?.close());

async function say(page: Page, text: string, replyStart: string) {
  const chat = page.getByTestId('clarify-chat');
  await chat.getByLabel('澄清输入').fill(text);
  await chat.getByRole('button', { name: '发送' }).click();
  await chat.getByText(`收到：「${text}」。${replyStart}`).waitFor();
}

it('runs a demand from creation to the implementation page', async () => {
  const { page, errors } = await openPage(browser, inject('webUrl'));
  await signInOnScreen(page, PHONE);
  await page.getByTestId('demand-empty').waitFor();

  // Created without a title, the demand opens and starts its clarification on its own.
  await page.getByTestId('demand-new').click();
  await page.getByRole('button', { name: '创建', exact: true }).click();
  await page.getByText('访谈已关联本需求，已在本页进入需求澄清').waitFor();
  expect(await page.locator('.demand-detail h2').textContent()).toContain('未命名需求');
  await page.getByTestId('clarify-chat').getByText('您好！我是澄枢需求顾问。', { exact: false }).waitFor();

  await page.getByLabel('需求新标题').fill('客户自助门户改版');
  await page.getByRole('button', { name: '改名', exact: true }).click();
  await page.getByText('改名成功').waitFor();
  await expect.poll(() => page.locator('.demand-detail h2').textContent()).toContain('客户自助门户改版');

  await page.getByLabel('选择 张伟').check();
  await page.getByLabel('选择 王强').check();
  expect(await page.getByTestId('selected-chip').allTextContents()).toEqual(['张伟×', '王强×']);
  await page.getByRole('button', { name: '邀请成员' }).click();
  await page.getByText('已邀请 2 位成员').waitFor();
  await page.getByText('参与成员（3 人）').waitFor();

  const discussion = page.getByTestId('discussion-panel');
  await discussion.getByLabel('讨论内容').fill('先把登录和订单查询做掉');
  await discussion.getByRole('button', { name: '发送' }).click();
  await discussion.getByText('先把登录和订单查询做掉').waitFor();
  expect(await discussion.locator('strong').first().textContent()).toBe(`负责人 u-${PHONE}（u-${PHONE}）`);

  await say(page, '客户能自己查订单和开发票', '这件事要解决的核心问题是什么');
  await say(page, '给经销商用，减少客服电话', '怎样算做成了');
  await screenshot(page, 'demand-detail-chat');
  await page.locator('.demand-detail').evaluate((detail) => detail.scrollTo(0, 0));
  await screenshot(page, 'demand-detail');

  // Back on the list, and in again: the chat's history comes from the platform.
  await page.getByRole('button', { name: '← 返回需求列表' }).click();
  await page.getByTestId('demand-item').waitFor();
  await screenshot(page, 'demand-list');
  await page.getByTestId('demand-item').click();
  await expect.poll(() => page.getByTestId('clarify-turn').count()).toBe(5);

  await page.getByRole('button', { name: '去需求实现' }).click();
  await expect.poll(() => page.locator('.topbar-title h1').textContent()).toBe('需求实现');
  // The implementation page has taken the bridge into its form; the frame merged it before.
  await expect
    .poll(() => page.getByLabel(/^需求描述/).inputValue())
    .toBe('客户自助门户改版（讨论已对齐，按此目标实现）');
  const stored = await page.evaluate(() => ({
    bridge: localStorage.getItem('kvq_implement_bridge'),
    active: JSON.parse(localStorage.getItem('kvq_active_demand') ?? 'null'),
  }));
  expect(stored.bridge).toBeNull();
  expect(stored.active).toMatchObject({
    demandId: expect.stringMatching(/^dm-/),
    sessionId: expect.stringMatching(/^iv-/),
    title: '客户自助门户改版',
  });
  expect(await page.getByLabel(/^访谈会话编号/).inputValue()).toBe(stored.active.sessionId);

  const requests = await fetch(`${inject('stubUrl')}/__stub/requests`).then((r) => r.json());
  const creations = requests.filter(
    (r: { path: string; method: string }) => r.method === 'POST' && r.path === '/api/v1/vra/demands/',
  );
  expect(creations.at(-1).body).toBe('{"title":"未命名需求","session_id":""}');
  expect(errors).toEqual([]);
});

it('keeps a list of thousands of demands to the rows in view, each one reachable', async () => {
  const count = 5000;
  const longTitle = '一个很长的需求标题，'.repeat(30);
  const items = Array.from({ length: count }, (_, i) => ({
    id: `dm-many-${i}`,
    title: i % 997 === 5 ? `${i} ${longTitle}` : `需求 ${i}`,
    status: 'active',
    created_at: 1_780_000_000 + i,
  }));
  const stub = inject('stubUrl');
  const script = (path: string, body: unknown, times = 1) =>
    fetch(`${stub}/__stub/script`, {
      method: 'POST',
      body: JSON.stringify({ method: 'GET', path, body, times }),
    });
  await script('/api/v1/vra/demands/', { ok: true, items });
  // The last one's detail, however often the page asks.
  const lastPath = `/api/v1/vra/demands/dm-many-${count - 1}`;
  await script(lastPath, { ok: true, demand: items.at(-1), participants: [] }, 10);
  for (const list of ['participants', 'messages'])
    await script(`${lastPath}/${list}`, { ok: true, items: [] }, 10);
  const { page, errors } = await openSignedIn(browser, '13760000002');
  const rows = page.getByTestId('demand-item');
  await rows.first().waitFor();
  expect(await rows.first().textContent()).toContain('需求 0');
  expect(await rows.count()).toBeLessThan(100);

  // The rows drawn overlap nowhere; long titles wrap onto more lines.
  await expect.poll(() => rowsStack(rows)).toBe(true);

  // A form opened above the list, then the way to the end of the list.
  await page.getByTestId('demand-new').click();
  const list = page.locator('.demand-list');
  const last = rows.filter({ hasText: `需求 ${count - 1}` });
  await scrollUntilDrawn(list, last);
  await expect.poll(() => rowsStack(rows)).toBe(true);
  const tall = rows.filter({ hasText: longTitle });
  await list.evaluate((el) => el.scrollTo(0, el.scrollHeight * 0.999));
  await expect.poll(() => tall.count()).toBeGreaterThan(0);
  expect((await tall.first().boundingBox())!.height).toBeGreaterThan(100);
  await expect.poll(() => rowsStack(rows)).toBe(true);

  await list.evaluate((el) => el.scrollTo(0, el.scrollHeight));
  await last.click();
  await page.getByRole('button', { name: '← 返回需求列表' }).waitFor();
  // The detail's request may still be on its way when its page shows.
  const asked = async () => {
    const requests = await fetch(`${stub}/__stub/requests`).then((r) => r.json());
    return requests.some((r: { path: string }) => r.path === lastPath);
  };
  await expect.poll(asked, { timeout: 30_000 }).toBe(true);
  expect(errors).toEqual([]);
});
