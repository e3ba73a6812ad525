import { render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { useApp } from '../../state/AppStore';
import {
  getFeedback,
  getFeedbackAttachment,
  getFeedbackOverview,
  listFeedback,
  submitFeedback,
  updateFeedback,
  type Feedback,
} from '../../api/feedback';
import { FeedbackPage } from './FeedbackPage';
import { FeedbackApiError } from '../../api/feedbackRequest';

vi.mock('../../api/feedback', () => ({
  listFeedback: vi.fn(),
  getFeedbackOverview: vi.fn(),
  getFeedback: vi.fn(),
  submitFeedback: vi.fn(),
  updateFeedback: vi.fn(),
  getFeedbackAttachment: vi.fn(),
}));
vi.mock('../../state/AppStore', () => ({ useApp: vi.fn() }));

const user = userEvent.setup({ delay: null, applyAccept: false });

const REPORT: Feedback = {
  id: 'fb-1',
  status: 'pending',
  content: '导出按钮没反应\n第二行',
  category: 'bug',
  created_at: '2026-03-07 09:00',
  user_name: '林晓',
  attachments: [],
};

const OVERVIEW = { stats: { pending: 2, processing: 1, replied: 4 }, overdue_count: 1 };

function showAs(role?: string) {
  vi.mocked(useApp).mockReturnValue({ user: role ? { role } : null } as ReturnType<typeof useApp>);
}

const png = (name: string, bytes = 3) => new File([new Uint8Array(bytes)], name, { type: 'image/png' });

beforeEach(() => {
  vi.resetAllMocks();
  showAs('member');
  vi.mocked(getFeedbackOverview).mockResolvedValue(OVERVIEW);
  vi.mocked(listFeedback).mockResolvedValue({ ok: true, count: 0, items: [] });
});

describe('loading', () => {
  it('shows the counts and an empty list', async () => {
    render(<FeedbackPage />);
    expect(screen.getByText('正在加载反馈记录…')).toBeInTheDocument();
    await screen.findByTestId('feedback-empty');
    expect(screen.queryByText('加载失败，请稍后重试')).toBeNull();
    const tiles = screen.getByRole('region', { name: '反馈状态概览' });
    expect(tiles).toHaveTextContent('待处理2处理中1已回复4超时未回复1');
  });

  it.each([
    [new FeedbackApiError('token expired', 401), '会话已失效，请重新登录后再试。'],
    [new FeedbackApiError('HTTP 500', 500), 'HTTP 500'],
    [new FeedbackApiError('请求失败', 200), '请求失败'],
  ])('a failure %o shows %j and keeps the dashes', async (error, text) => {
    vi.mocked(listFeedback).mockRejectedValue(error);
    render(<FeedbackPage />);
    expect(await screen.findByText(text)).toHaveAttribute('role', 'alert');
    expect(screen.getByText('加载失败，请稍后重试')).toBeInTheDocument();
    expect(screen.getByRole('region', { name: '反馈状态概览' })).toHaveTextContent(
      '待处理—处理中—已回复—超时未回复—',
    );
  });

  it('lists reports with their badge, cut content and attachment count', async () => {
    const long = '长'.repeat(61);
    vi.mocked(listFeedback).mockResolvedValue({
      ok: true,
      count: 2,
      items: [
        { ...REPORT, content: long, attachments: [{ id: 'a1', mime: 'image/png', size: 9 }] },
        { ...REPORT, id: 'fb-2', status: 'closed', content: '短' },
      ],
    });
    render(<FeedbackPage />);
    const [first, second] = await screen.findAllByTestId('feedback-item');
    expect(first).toHaveTextContent(`待处理${'长'.repeat(60)}…附图 12026-03-07 09:00`);
    expect(within(first).getByText('待处理')).toHaveClass('badge', 'badge-warn');
    expect(within(second).getByText('closed')).toHaveAttribute('class', 'badge');
  });
});

describe('the form', () => {
  it('refuses blank content without sending', async () => {
    render(<FeedbackPage />);
    await user.type(screen.getByLabelText('反馈内容'), '   ');
    await user.click(screen.getByRole('button', { name: '提交反馈' }));
    expect(screen.getByRole('alert')).toHaveTextContent('请填写反馈内容');
    expect(submitFeedback).not.toHaveBeenCalled();
  });

  it('sends content, category and images, then empties the form and reloads', async () => {
    vi.mocked(submitFeedback).mockResolvedValue({ ok: true, feedback: REPORT });
    render(<FeedbackPage />);
    await screen.findByTestId('feedback-empty');
    await user.type(screen.getByLabelText('反馈内容'), ' 导出失败 ');
    expect(screen.getByText('4/2000')).toBeInTheDocument();
    await user.selectOptions(screen.getByLabelText('反馈类别'), 'suggestion');
    await user.upload(screen.getByLabelText('上传图片'), [png('a.png'), png('b.png')]);
    await screen.findByAltText('附图 2');
    await user.click(screen.getByRole('button', { name: '移除图片 1' }));
    await user.click(screen.getByRole('button', { name: '提交反馈' }));

    expect(submitFeedback).toHaveBeenCalledWith({
      content: ' 导出失败 ',
      category: 'suggestion',
      images: [{ mime: 'image/png', data_base64: 'AAAA' }],
    });
    await waitFor(() => expect(listFeedback).toHaveBeenCalledTimes(2));
    expect(screen.getByLabelText('反馈内容')).toHaveValue('');
    expect(screen.getByLabelText('反馈类别')).toHaveValue('bug');
    expect(screen.queryByAltText('附图 1')).toBeNull();
  });

  it('keeps the first three of five images and says why', async () => {
    render(<FeedbackPage />);
    await user.upload(
      screen.getByLabelText('上传图片'),
      ['1', '2', '3', '4', '5'].map((n) => png(`${n}.png`)),
    );
    await screen.findByAltText('附图 3');
    expect(screen.queryByAltText('附图 4')).toBeNull();
    expect(screen.getByRole('alert')).toHaveTextContent('最多上传 3 张图片');
  });

  it('keeps an earlier valid image of a choice that holds a BMP', async () => {
    render(<FeedbackPage />);
    const bmp = new File(['x'], 'c.bmp', { type: 'image/bmp' });
    await user.upload(screen.getByLabelText('上传图片'), [png('a.png'), bmp]);
    await screen.findByAltText('附图 1');
    expect(screen.getByRole('alert')).toHaveTextContent('仅支持 png / jpeg / webp / gif 图片');
  });

  it('shows a failed submission and sends once on a double click', async () => {
    let fail: (e: unknown) => void = () => {};
    vi.mocked(submitFeedback).mockReturnValue(new Promise((_, reject) => (fail = reject)));
    render(<FeedbackPage />);
    await user.type(screen.getByLabelText('反馈内容'), '问题');
    await user.dblClick(screen.getByRole('button', { name: '提交反馈' }));
    expect(screen.getByRole('button', { name: '提交中…' })).toBeDisabled();
    fail(new FeedbackApiError('expired', 401));
    expect(await screen.findByRole('alert')).toHaveTextContent('会话已失效，请重新登录后再试。');
    expect(submitFeedback).toHaveBeenCalledTimes(1);
    expect(screen.getByLabelText('反馈内容')).toHaveValue('问题');
  });
});

describe('the detail', () => {
  async function openReport(report: Feedback, role = 'member') {
    showAs(role);
    vi.mocked(listFeedback).mockResolvedValue({ ok: true, count: 1, items: [report] });
    vi.mocked(getFeedback).mockResolvedValue({ ok: true, feedback: report });
    render(<FeedbackPage />);
    await user.click(await screen.findByTestId('feedback-item'));
    await screen.findByRole('button', { name: '返回列表' });
  }

  it('shows the report, its attachments and no answer form to a member', async () => {
    vi.mocked(getFeedbackAttachment).mockResolvedValue({
      attachment: { mime: 'image/png', data_base64: '' },
    });
    await openReport({
      ...REPORT,
      attachments: [
        { id: 'a1', mime: 'application/pdf', size: 1536 },
        { id: 'a2', mime: 'IMAGE/PNG', size: 800 },
      ],
    });
    expect(screen.getByText('2026-03-07 09:00 · 问题 · 林晓')).toBeInTheDocument();
    expect(screen.getByText('附件（2）')).toBeInTheDocument();
    expect(screen.getByText('application/pdf · 2KB')).toHaveClass('badge');
    expect(await screen.findByText('无法预览')).toBeInTheDocument();
    expect(getFeedbackAttachment).toHaveBeenCalledTimes(1);
    expect(screen.getByText('800B')).toBeInTheDocument();
    expect(screen.getByText('暂未回复。')).toBeInTheDocument();
    expect(screen.queryByLabelText('处理状态')).toBeNull();

    await user.click(screen.getByRole('button', { name: '返回列表' }));
    expect(await screen.findByTestId('feedback-item')).toBeInTheDocument();
  });

  it('reports a failed opening on the list', async () => {
    vi.mocked(listFeedback).mockResolvedValue({ ok: true, count: 1, items: [REPORT] });
    vi.mocked(getFeedback).mockRejectedValue(new FeedbackApiError('不存在', 404));
    render(<FeedbackPage />);
    await user.click(await screen.findByTestId('feedback-item'));
    expect(await screen.findByRole('alert')).toHaveTextContent('不存在');
    expect(screen.getByTestId('feedback-item')).toBeInTheDocument();
  });

  it.each([
    ['an empty reply sends only the state', 'processing', '', { status: 'processing' }],
    ['a reply is trimmed', 'replied', '  已修复  ', { status: 'replied', reply: '已修复' }],
  ])('administrators answer: %s', async (_case, state, reply, patch) => {
    await openReport(REPORT, 'tenant_admin');
    expect(screen.getByLabelText('处理状态')).toHaveValue('processing');
    vi.mocked(updateFeedback).mockResolvedValue({
      ok: true,
      feedback: { ...REPORT, status: state, reply: reply.trim() || undefined },
    });
    await user.selectOptions(screen.getByLabelText('处理状态'), state);
    if (reply) await user.type(screen.getByLabelText('回复内容'), reply);
    await user.click(screen.getByRole('button', { name: '提交处理结果' }));
    expect(updateFeedback).toHaveBeenCalledWith('fb-1', patch);
    await waitFor(() => expect(listFeedback).toHaveBeenCalledTimes(2));
    if (reply) expect(screen.getByText('已修复', { selector: 'div' })).toBeInTheDocument();
    expect(screen.getByLabelText('回复内容')).toHaveValue(reply);
  });

  it('presets a replied report and shows a failed answer in the detail', async () => {
    await openReport({ ...REPORT, status: 'replied', reply: '请升级' }, 'platform_admin');
    expect(screen.getByLabelText('处理状态')).toHaveValue('replied');
    expect(screen.getByLabelText('回复内容')).toHaveValue('请升级');
    vi.mocked(updateFeedback).mockRejectedValue(new FeedbackApiError('只有管理员能处理', 403));
    await user.click(screen.getByRole('button', { name: '提交处理结果' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('只有管理员能处理');
  });
});

describe('odd answers', () => {
  const LONG = '长'.repeat(100_000);
  /** What a cut text may hold at most: the display limit and its ellipsis. */
  const CUT_LENGTH = 2001;

  it('draws odd rows apart: a prototype status as it is, a long label cut, rows without an id closed', async () => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    vi.mocked(listFeedback).mockResolvedValue({
      ok: true,
      count: 3,
      items: [
        { ...REPORT, status: 'constructor' },
        { ...REPORT, id: '', status_label: LONG, created_at: LONG },
        { ...REPORT, id: '' },
      ],
    });
    render(<FeedbackPage />);
    const [first, second, third] = await screen.findAllByTestId('feedback-item');
    expect(within(first).getByText('constructor')).toHaveAttribute('class', 'badge');
    expect(within(second).getAllByTitle(LONG)).toHaveLength(2);
    expect(second.textContent!.length).toBeLessThan(2 * CUT_LENGTH + 100);
    for (const row of [second, third]) {
      expect(row).toBeDisabled();
      expect(row).toHaveAttribute('title', '这条反馈缺少编号，无法打开');
    }
    expect(logged.mock.calls.flat().join(' ')).not.toMatch(/same key/);
  });

  it('says so when the answer to a reply brings no report back', async () => {
    showAs('tenant_admin');
    vi.mocked(listFeedback).mockResolvedValue({ ok: true, count: 1, items: [REPORT] });
    vi.mocked(getFeedback).mockResolvedValue({ ok: true, feedback: REPORT });
    vi.mocked(updateFeedback).mockResolvedValue({ ok: true, feedback: null });
    render(<FeedbackPage />);
    await user.click(await screen.findByTestId('feedback-item'));
    await user.click(await screen.findByRole('button', { name: '提交处理结果' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('处理结果已提交，但应答未带回这条反馈');
    await waitFor(() => expect(listFeedback).toHaveBeenCalledTimes(2));
  });
});
