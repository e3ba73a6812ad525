import { render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { ExternalIntelCard } from './ExternalIntelCard';
import { routePlatform, type RouteAnswer } from './workbenchPlatform.testkit';

const user = userEvent.setup({ delay: null });

const TRUSTED = {
  url: 'https://news.example.com/a',
  trusted: true,
  excerpt: '同类系统以审批流为基础',
  bytes: 4096,
};
const TIMED_OUT = {
  url: 'https://news.example.com/timeout',
  trusted: false,
  excerpt: '',
  bytes: 0,
  reason: 'fetch_timeout',
};

function showCard(routes: Record<string, RouteAnswer> = {}) {
  const platform = routePlatform({
    'GET /external-intel/policy': {
      url_allowlist: ['https://news.example.com/', 'https://docs.example.com/'],
      note: '只读白名单',
    },
    'GET /credentials/supported': { platforms: ['weibo', 'zhihu'] },
    'GET /credentials/status': {
      items: [
        { platform: 'weibo', configured: true },
        { platform: 'zhihu', configured: false },
      ],
    },
    ...routes,
  });
  const onCite = vi.fn();
  render(<ExternalIntelCard onCite={onCite} />);
  return { ...platform, onCite };
}

const urlInput = () => screen.getByLabelText('外部来源 URL');

describe('external intelligence card', () => {
  it('shows a citable excerpt and a refused source, cites once and ignores by position', async () => {
    const { onCite, requests } = showCard({
      'POST /external-intel/fetch': { ok: true, items: [TRUSTED, TIMED_OUT] },
    });
    expect(await screen.findByText('只读白名单')).toBeInTheDocument();
    expect(urlInput()).toHaveAttribute('placeholder', '输入公开来源 URL（如 https://news.example.com/）');
    await user.selectOptions(screen.getByLabelText('允许的来源'), 'https://docs.example.com/');
    expect(urlInput()).toHaveValue('https://docs.example.com/');
    expect(screen.getByLabelText('允许的来源')).toHaveValue('');
    await user.type(urlInput(), 'x{Enter}');
    const items = await screen.findAllByTestId('intel-item');
    expect(requests('POST /external-intel/fetch')[0].body).toEqual({ urls: ['https://docs.example.com/x'] });
    expect(items[0]).toHaveTextContent(
      '待确认https://news.example.com/a4096B"同类系统以审批流为基础"引用进需求方案忽略',
    );
    expect(items[1]).toHaveTextContent(
      '已拦截https://news.example.com/timeout0B 抓取失败（来源不可达或超时）忽略',
    );
    expect(within(items[1]).queryByRole('button', { name: '引用进需求方案' })).toBeNull();

    await user.click(within(items[0]).getByRole('button', { name: '引用进需求方案' }));
    expect(onCite).toHaveBeenCalledWith(TRUSTED);
    expect(within(items[0]).getByRole('button', { name: '已引用' })).toBeDisabled();
    expect(screen.getByText('已引用为需求方案的参考输入（未写入知识库/经验库）')).toBeInTheDocument();

    await user.click(within(items[1]).getByRole('button', { name: '忽略' }));
    expect(screen.getAllByTestId('intel-item')).toHaveLength(1);
  });

  it.each([
    ['', undefined, '请先填写公开来源 URL'],
    ['https://news.example.com/', { ok: true, items: [] }, '未返回任何结果'],
    ['https://news.example.com/', { ok: false, error: '超过频率限制' }, '超过频率限制'],
    ['https://news.example.com/', { ok: false }, '抓取失败'],
    ['https://news.example.com/', new TypeError('Failed to fetch'), 'Failed to fetch'],
  ])('fetching %j answered %j says %j', async (url, answer, message) => {
    const { requests } = showCard(answer === undefined ? {} : { 'POST /external-intel/fetch': answer });
    if (url) await user.type(urlInput(), url);
    await user.click(screen.getByRole('button', { name: '抓取' }));
    expect(await screen.findByText(message)).toBeInTheDocument();
    expect(screen.queryByTestId('intel-item')).toBeNull();
    expect(requests('POST /external-intel/fetch')).toHaveLength(url ? 1 : 0);
  });

  it('shows an unknown blocked reason as not taken', async () => {
    showCard({
      'POST /external-intel/fetch': {
        ok: true,
        items: [{ url: 'u', trusted: false, excerpt: '', bytes: 1, reason: 'odd' }],
      },
    });
    await user.type(urlInput(), 'u{Enter}');
    expect(await screen.findByTestId('intel-item')).toHaveTextContent('不予采纳');
  });

  it.each([
    ['a failed request', new TypeError('Failed to fetch')],
    ['an answer with ok false', { ok: false, url_allowlist: ['https://news.example.com/'] }],
    ['an answer holding no policy', {}],
  ])('works without a policy after %s, and says it failed', async (_case, answer) => {
    showCard({ 'GET /external-intel/policy': answer });
    await waitFor(() => expect(screen.getAllByRole('button')).toHaveLength(2));
    expect(urlInput()).toHaveAttribute('placeholder', '输入公开来源 URL');
    expect(screen.queryByLabelText('允许的来源')).toBeNull();
    expect(await screen.findByRole('alert')).toHaveTextContent('加载失败，请稍后重试');
  });
});

describe('platform logins', () => {
  async function openLogins() {
    await user.click(screen.getByRole('button', { name: /我的平台账号（租户隔离） ▸/ }));
    await screen.findByText('微博：已配置');
  }

  it('lists the statuses, refuses a short cookie and saves a valid one, then reloads', async () => {
    const { requests } = showCard({ 'POST /credentials/set': { ok: true } });
    await openLogins();
    expect(screen.getByText('zhihu：未配置')).toHaveClass('badge-warn');
    expect(screen.getByLabelText('平台')).toHaveValue('weibo');
    expect(Array.from(screen.getByLabelText<HTMLSelectElement>('平台').options, (o) => o.text)).toEqual([
      '微博',
      'zhihu',
    ]);
    const cookie = screen.getByLabelText('平台 Cookie');
    expect(cookie).toHaveAttribute('type', 'password');
    await user.type(cookie, ' 123456789 ');
    await user.click(screen.getByRole('button', { name: '保存账号' }));
    expect(screen.getByText('请先选择平台并粘贴有效的 Cookie')).toBeInTheDocument();
    expect(requests('POST /credentials/set')).toHaveLength(0);

    await user.type(cookie, '0');
    await user.click(screen.getByRole('button', { name: '保存账号' }));
    expect(await screen.findByText('已保存【微博】账号（仅本企业可用，已加密隔离）')).toBeInTheDocument();
    expect(requests('POST /credentials/set')[0].body).toEqual({ platform: 'weibo', cookie: '123456789 0' });
    expect(cookie).toHaveValue('');
    await waitFor(() => expect(requests('GET /credentials/status')).toHaveLength(2));
  });

  it.each([
    [{ ok: false, reason: 'Cookie 无效' }, '保存失败：Cookie 无效'],
    [{ ok: false }, '保存失败：未知原因'],
  ])('reports a refused save %j', async (answer, message) => {
    showCard({ 'POST /credentials/set': answer });
    await openLogins();
    await user.type(screen.getByLabelText('平台 Cookie'), 'a-long-cookie');
    await user.click(screen.getByRole('button', { name: '保存账号' }));
    expect(await screen.findByText(message)).toBeInTheDocument();
    expect(screen.getByLabelText('平台 Cookie')).toHaveValue('a-long-cookie');
  });

  // The secret is gone only when the platform says so; otherwise the user is told it is not.
  it.each([
    ['deleted', { ok: true }, '已删除【微博】账号'],
    ['refused', { ok: false }, '删除失败：未知原因'],
    ['refused with a reason', { ok: false, reason: '账号不存在' }, '删除失败：账号不存在'],
    ['answered without ok', {}, '删除失败：未知原因'],
    ['unreachable', new TypeError('Failed to fetch'), '删除失败：Failed to fetch'],
  ])('deletes a configured login %s, saying so', async (_case, answer, message) => {
    const { requests } = showCard({ 'POST /credentials/delete': answer });
    await openLogins();
    await user.click(screen.getByRole('button', { name: '删除微博账号' }));
    expect(await screen.findByText(message)).toBeInTheDocument();
    expect(requests('POST /credentials/delete')[0].body).toEqual({ platform: 'weibo' });
    await waitFor(() => expect(requests('GET /credentials/status')).toHaveLength(2));
  });

  it('offers no platform when the lists cannot be loaded, and says that they failed', async () => {
    showCard({
      'GET /credentials/supported': new TypeError('x'),
      'GET /credentials/status': new TypeError('x'),
    });
    await user.click(screen.getByRole('button', { name: /我的平台账号/ }));
    expect(await screen.findByRole('option', { name: '暂无支持平台' })).toBeInTheDocument();
    expect(screen.getByRole('button', { name: '保存账号' })).toBeDisabled();
    expect(document.querySelector('.intel-cred-badges')).toBeNull();
    expect(screen.getByRole('alert')).toHaveTextContent('加载失败，请稍后重试');
  });
});
