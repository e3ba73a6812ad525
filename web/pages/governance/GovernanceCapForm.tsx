// The administrators' cost-cap form: a whole number sets the cap, an empty field removes it.
import { useState } from 'react';
import { getBudget, updateBudget, type Budget } from '../../api/budget';
import { useSingleFlight } from '../../frame/useSingleFlight';
import { MessageLine } from '../../frame/MessageLine';
import { useMounted } from '../../frame/useRequestGuards';
import { cutText } from '../../lib/cutText';

interface GovernanceCapFormProps {
  limitCostCny: number | null | undefined;
  onBudget: (budget: Budget) => void;
}

export function GovernanceCapForm({ limitCostCny, onBudget }: GovernanceCapFormProps) {
  const [text, setText] = useState('');
  // The field shows no value for what it cannot read as a number ("1-2"): that must not count as empty.
  const [unreadable, setUnreadable] = useState(false);
  const [message, setMessage] = useState('');
  const mounted = useMounted();

  const save = useSingleFlight(async () => {
    const typed = text.trim();
    if (unreadable || (typed && !/^\d+$/.test(typed))) {
      setMessage('请输入整数，或留空表示不设上限');
      return;
    }
    setMessage('');
    const answer = await updateBudget({ limit_tokens: typed ? Number(typed) : null });
    if (!answer.ok) {
      if (mounted.current) setMessage(`保存失败：${cutText(answer.reason) || '请稍后重试'}`);
      return;
    }
    if (mounted.current) setMessage('上限已保存');
    const budget = await getBudget();
    if (mounted.current) onBudget(budget);
  });

  const placeholder =
    limitCostCny === null || limitCostCny === undefined ? '留空表示不设上限' : `${limitCostCny}（当前上限）`;
  return (
    <div data-testid="gov-cap" style={{ marginTop: 14 }}>
      <div className="dim" style={{ fontSize: 12, marginBottom: 6 }}>
        企业管理员设置费用上限
      </div>
      <div className="row gap-s" style={{ maxWidth: 420 }}>
        <input
          className="input"
          type="number"
          min={0}
          step={0.01}
          aria-label="费用上限（元）"
          placeholder={placeholder}
          value={text}
          onChange={(event) => {
            setText(event.target.value);
            setUnreadable(event.target.validity.badInput);
          }}
          style={{ padding: '8px 12px' }}
        />
        <button
          type="button"
          className="btn btn-primary btn-sm"
          disabled={save.busy}
          onClick={() => void save.run()}
          style={{ flex: 'none' }}
        >
          {save.busy ? '保存中…' : '保存上限'}
        </button>
      </div>
      <MessageLine text={message} failureWord="保存失败" />
      <p className="dim" style={{ margin: '6px 0 0', fontSize: 12 }}>
        填入元金额；留空并保存即取消上限。只有企业管理员能改。
      </p>
    </div>
  );
}
