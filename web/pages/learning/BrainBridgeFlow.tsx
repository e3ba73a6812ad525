// The four steps by which the small and the main brain work together.
import { PanelTitle } from './PanelTitle';

const FLOW_STEPS = [
  { name: '桌面前端', note: '只读公开端点直连 · 其余经桥接' },
  { name: '小澄枢中枢', note: 'VRA 后端：鉴权 / 脱敏 / 白名单 / 审计' },
  { name: '大澄枢', note: 'KB / 技能 / 经验 / 评测 / 自进化' },
  { name: '反哺', note: '使用遥测回流，补主脑"使用→熟练→复用"证据链' },
];

export function BrainBridgeFlow() {
  return (
    <section className="bb-flow glass">
      <PanelTitle className="bb-title" icon="Flow" size={16} text="大小脑协同路径" />
      <div className="bb-steps">
        {FLOW_STEPS.map((step, i) => (
          <div key={step.name} className="bb-step" data-testid="bb-step">
            <span className="bb-step-num center">{i + 1}</span>
            <b>{step.name}</b>
            <span className="dim">{step.note}</span>
          </div>
        ))}
      </div>
    </section>
  );
}
