import { render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { getChangelog } from '../../api/changelog';
import { ChangelogPage } from './ChangelogPage';
import { FeedbackApiError } from '../../api/feedbackRequest';

vi.mock('../../api/changelog', () => ({ getChangelog: vi.fn() }));

const user = userEvent.setup({ delay: null });

const entry = (n: number) => ({ version: `1.0.${n}`, sections: [] });

/** A platform holding `total` releases that answers the first `limit` of them. */
function platformWith(total: number, withCount = true) {
  vi.mocked(getChangelog).mockImplementation(async ({ limit = 20 } = {}) => {
    const entries = Array.from({ length: Math.min(limit, total) }, (_, i) => entry(i));
    return { count: withCount ? total : entries.length, entries };
  });
}

const shownEntries = () => screen.queryAllByTestId('changelog-entry').length;
const more = () => screen.queryByRole('button', { name: '加载更多' });

beforeEach(() => vi.resetAllMocks());

describe('ChangelogPage', () => {
  it('shows the version and one card per release', async () => {
    vi.mocked(getChangelog).mockResolvedValue({
      count: 1,
      entries: [
        {
          version: 'desktop-0.2.15',
          date: '2026-03-01',
          summary: '自动更新',
          sections: [{ title: '新增', items: ['更新角标', '签名校验'] }, { items: ['修复'] }],
        },
      ],
    });
    render(<ChangelogPage />);
    expect(screen.getByText('正在加载更新日志…')).toBeInTheDocument();
    expect(screen.getByText('v0.2.15').tagName).toBe('B');
    expect(await screen.findByText('桌面端 v0.2.15')).toHaveClass('badge', 'badge-info');
    expect(screen.getByText('2026-03-01')).toBeInTheDocument();
    expect(screen.getByText('自动更新')).toBeInTheDocument();
    expect(screen.getAllByRole('listitem').map((li) => li.textContent)).toEqual([
      '更新角标',
      '签名校验',
      '修复',
    ]);
    expect(getChangelog).toHaveBeenCalledWith({ limit: 20 }, expect.any(AbortSignal));
    expect(more()).toBeNull();
  });

  it('loads 20 more at a time until all 57 are shown', async () => {
    platformWith(57);
    render(<ChangelogPage />);
    await waitFor(() => expect(shownEntries()).toBe(20));
    await user.click(more()!);
    await waitFor(() => expect(shownEntries()).toBe(40));
    await user.click(more()!);
    await waitFor(() => expect(shownEntries()).toBe(57));
    expect(more()).toBeNull();
    expect(vi.mocked(getChangelog).mock.calls.map(([filter]) => filter?.limit)).toEqual([20, 40, 60]);
  });

  it('stops asking for more at 100', async () => {
    platformWith(500);
    render(<ChangelogPage />);
    for (const shown of [20, 40, 60, 80]) {
      await waitFor(() => expect(shownEntries()).toBe(shown));
      await user.click(more()!);
    }
    await waitFor(() => expect(shownEntries()).toBe(100));
    expect(more()).toBeNull();
  });

  it('offers nothing more when the answer has no count', async () => {
    platformWith(57, false);
    render(<ChangelogPage />);
    await waitFor(() => expect(shownEntries()).toBe(20));
    expect(more()).toBeNull();
  });

  it('says when there is nothing to show', async () => {
    vi.mocked(getChangelog).mockResolvedValue({ count: 0, entries: [] });
    render(<ChangelogPage />);
    expect(await screen.findByTestId('changelog-empty')).toHaveTextContent('暂无更新日志。');
  });

  it('replaces the list by the failure block when loading more fails, and retries with the raised limit', async () => {
    platformWith(57);
    render(<ChangelogPage />);
    await waitFor(() => expect(shownEntries()).toBe(20));
    let fail: (error: unknown) => void = () => {};
    vi.mocked(getChangelog).mockReturnValueOnce(new Promise((_, reject) => (fail = reject)));
    await user.click(more()!);
    expect(screen.getByRole('button', { name: '加载中…' })).toBeDisabled();
    expect(shownEntries()).toBe(20);
    fail(new FeedbackApiError('HTTP 404', 404));
    const block = await screen.findByTestId('changelog-error');
    expect(block).toHaveTextContent('更新日志暂不可用HTTP 404重试');
    expect(shownEntries()).toBe(0);

    await user.click(screen.getByRole('button', { name: '重试' }));
    await waitFor(() => expect(shownEntries()).toBe(40));
    expect(vi.mocked(getChangelog).mock.lastCall).toEqual([{ limit: 40 }, expect.any(AbortSignal)]);
  });

  it('names a failure without a message as a network failure', async () => {
    vi.mocked(getChangelog).mockRejectedValue(new Error(''));
    render(<ChangelogPage />);
    expect(await screen.findByTestId('changelog-error')).toHaveTextContent('网络请求失败，请稍后重试');
  });
});

describe('odd answers', () => {
  const LONG = '长'.repeat(100_000);

  it('cuts every long text of an entry', async () => {
    vi.mocked(getChangelog).mockResolvedValue({
      count: 1,
      entries: [
        { version: LONG, date: LONG, summary: LONG, sections: [{ title: LONG, items: [LONG, LONG] }] },
      ],
    });
    render(<ChangelogPage />);
    const card = await screen.findByTestId('changelog-entry');
    // version and date cut to 2000, summary, title and two items to 500 characters
    expect(card.textContent!.length).toBeLessThan(2 * 2001 + 4 * 501 + 10);
  });
});
